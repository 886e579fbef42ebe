#pragma once

#include <climits>
#include <cmath>

// A float turned into an int, truncated toward zero. Values from files can lie anywhere
// (a wall at x = 1e30), and converting one beyond int's range is undefined, so those
// stay at the nearest end of the range; a value that is not a number gives 0.
inline int SaturatingInt(double value)
{
    // 2^31 is exact as a float and a double; INT_MAX is not exact as a float.
    constexpr double Limit = 2147483648.0;
    if (std::isnan(value))
    {
        return 0;
    }
    if (value >= Limit)
    {
        return INT_MAX;
    }
    if (value <= -Limit)
    {
        return INT_MIN;
    }
    return static_cast<int>(value);
}
