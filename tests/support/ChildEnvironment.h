#pragma once

#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

// The test's environment with each of `settings` ("NAME=value") set over it, built before
// a child is started: a test running several programs from threads must not change its
// own environment.
inline std::vector<std::string> EnvironmentWith(const std::vector<std::string>& settings)
{
    const auto replaced = [&settings](const char* variable)
    {
        for (const std::string& setting : settings)
        {
            const std::size_t nameEnd = setting.find('=') + 1;
            if (std::strncmp(variable, setting.c_str(), nameEnd) == 0)
            {
                return true;
            }
        }
        return false;
    };
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable)
    {
        if (!replaced(*variable))
        {
            variables.emplace_back(*variable);
        }
    }
    variables.insert(variables.end(), settings.begin(), settings.end());
    return variables;
}

// Pointers to the words, ended by a null pointer: execve's form of arguments and environment.
inline std::vector<char*> NullEnded(std::vector<std::string>& words)
{
    std::vector<char*> pointers;
    for (std::string& word : words)
    {
        pointers.push_back(word.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}
