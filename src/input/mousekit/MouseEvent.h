#pragma once

#include <chrono>
#include <optional>

// What one mouse did, as the multi-mouse kit queues it.
enum class MouseEventKind
{
    RelativeMotion, // item 0: horizontal, 1: vertical; value: device counts (never 0)
    AbsoluteMotion, // tablets and the like: item 0/1, value: the position
    Button,         // item 0 left, 1 right, 2 middle, 3 and 4 side; value 1 pressed, 0 released
    Scroll,         // item 0: the vertical wheel; value +1 (away from the user) or -1 per step
    Disconnect,     // the mouse is gone; no further events come for its number
    Connect,        // a device arrived after Init: its number is the next the backend has
                    // not given before, and DeviceName answers for it from now on
};

// A moment on the game's one timeline: the system's monotonic clock (CLOCK_MONOTONIC, the
// steady clock), in nanoseconds since its start.
using EventTime = std::chrono::nanoseconds;

struct MouseEvent
{
    MouseEvent() = default;
    MouseEvent(MouseEventKind eventKind, int eventDevice, int eventItem, int eventValue,
               std::optional<EventTime> eventTime = std::nullopt)
        : kind(eventKind), device(eventDevice), item(eventItem), value(eventValue), time(eventTime)
    {
    }

    MouseEventKind kind = MouseEventKind::RelativeMotion;
    int device = 0; // the backend's number of the device: 0 to the count - 1, then arrivals
    int item = 0;
    int value = 0;
    // When the device reported it, where its backend knows; none where it does not.
    std::optional<EventTime> time;

    // The same thing happened, whenever it happened.
    bool operator==(const MouseEvent& other) const
    {
        return kind == other.kind && device == other.device && item == other.item &&
               value == other.value;
    }
};
