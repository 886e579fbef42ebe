#pragma once

// What the evdev tests feed the backend and how they wait for its reading thread.
#include "input/mousekit/EvdevBackend.h"

#include <chrono>
#include <linux/input.h>
#include <thread>
#include <vector>

// One record of a mouse's device node.
inline input_event EvdevRecord(unsigned type, unsigned code, int value)
{
    input_event record{};
    record.type = static_cast<__u16>(type);
    record.code = static_cast<__u16>(code);
    record.value = value;
    return record;
}

// Polls until `count` events have arrived from the reading thread. The deadline only
// keeps a broken backend from hanging the run; it is far beyond any machine's need.
inline std::vector<MouseEvent> AwaitEvents(EvdevBackend& backend, std::size_t count)
{
    std::vector<MouseEvent> events;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    MouseEvent event;
    while (events.size() < count && std::chrono::steady_clock::now() < deadline)
    {
        if (backend.Poll(event))
        {
            events.push_back(event);
        }
        else
        {
            std::this_thread::yield();
        }
    }
    return events;
}
