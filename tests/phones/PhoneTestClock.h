#pragma once

#include "input/mousekit/MouseEvent.h"

#include <chrono>
#include <functional>

// The moment the phones' rules see, set by the test.
struct PhoneTestClock
{
    EventTime now = std::chrono::seconds(1000);

    std::function<EventTime()> Clock()
    {
        return [this] { return now; };
    }
    void Pass(EventTime time) { now += time; }
};

// Random bits that differ at every draw and are the same in every run.
inline std::function<unsigned()> CountingRandom()
{
    return [draw = 0x9e3779b9u]() mutable { return draw = draw * 1664525u + 1013904223u; };
}
