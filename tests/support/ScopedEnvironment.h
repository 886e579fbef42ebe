/*
 * Overrides one environment variable for the life of an object and restores its earlier state
 * afterwards, including having been unset.
 */
#pragma once

#include "support/TestSystem.h"

#include <cstdlib>
#include <optional>
#include <string>

// Sets an environment variable (or removes it, for nullopt) for as long as the object lives.
class ScopedEnvironment
{
public:
    ScopedEnvironment(const char* variable, const std::optional<std::string>& value)
        : name(variable)
    {
        // Copied before Set runs, since changing the environment may invalidate getenv's pointer.
        if (const char* old = std::getenv(variable))
        {
            previous = old;
        }
        Set(value);
    }
    ~ScopedEnvironment() { Set(previous); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    void Set(const std::optional<std::string>& value)
    {
        if (value)
        {
            SetVariable(name, *value);
        }
        else
        {
            RemoveVariable(name);
        }
    }

    // Only the pointer is kept, so the characters must outlive this object.
    const char* name;
    std::optional<std::string> previous;
};
