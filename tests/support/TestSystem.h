#pragma once

// What the tests ask of the operating system, chosen here once for each platform: a fresh
// folder of their own and the test process's own environment variables.

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <random>
#else
#include <unistd.h>
#endif

// A new, empty folder below `parent` whose name starts with `prefix`, made by this call
// alone (a folder that exists already is never taken over).
inline std::filesystem::path MakeFreshFolder(const std::filesystem::path& parent,
                                             const std::string& prefix)
{
#ifdef _WIN32
    // The C library has no mkdtemp here: random names until one is new.
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device seed;
    std::mt19937 random(seed());
    std::uniform_int_distribution<std::size_t> letter(0, sizeof letters - 2);
    for (;;)
    {
        std::string name = prefix;
        for (int i = 0; i < 6; ++i)
        {
            name += letters[letter(random)];
        }
        if (std::filesystem::create_directory(parent / name))
        {
            return parent / name;
        }
    }
#else
    std::string pattern = (parent / (prefix + "XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr)
    {
        throw std::filesystem::filesystem_error("no fresh folder", parent,
                                                std::error_code(errno, std::generic_category()));
    }
    return pattern;
#endif
}

// Sets `name` to `value` in the test's own environment (on Windows an empty value removes
// it).
inline void SetVariable(const char* name, const std::string& value)
{
#ifdef _WIN32
    _putenv_s(name, value.c_str());
#else
    setenv(name, value.c_str(), 1);
#endif
}

// Removes `name` from the test's own environment.
inline void RemoveVariable(const char* name)
{
#ifdef _WIN32
    // An empty value removes the variable.
    _putenv_s(name, "");
#else
    unsetenv(name);
#endif
}

// Whether a symbolic link can be made in `folder`: Windows makes them only for some users,
// and Wine not at all.
inline bool MakesSymbolicLinks(const std::filesystem::path& folder)
{
    const std::filesystem::path link = folder / ".link-probe";
    std::error_code failed;
    std::filesystem::create_symlink(folder, link, failed);
    if (failed)
    {
        return false;
    }
    std::filesystem::remove(link, failed);
    return true;
}
