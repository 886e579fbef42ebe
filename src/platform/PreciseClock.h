#pragma once

#include <chrono>

// A monotonic clock and a sleep that ends at one of its moments as closely as this system
// allows: frames start on a schedule of 10 ms.
class PreciseClock
{
public:
    static std::chrono::nanoseconds Now();
    // Returns at `moment` of Now's clock, or at once when it has passed.
    static void SleepUntil(std::chrono::nanoseconds moment);
};
