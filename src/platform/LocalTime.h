#pragma once

#include <ctime>

// The local calendar time of a moment, through this system's thread-safe call for it.
class LocalTime
{
public:
    static std::tm Of(std::time_t moment);
};
