#pragma once

#include "world/EventType.h"

#include <optional>

// One event for the match rules, queued and handled as a copy. It names the robot it is
// about by its player number, not by the robot itself: the robot may be gone by the time
// its event is handled.
class EventMessage
{
public:
    EventMessage(EventType eventType, std::optional<int> sender = std::nullopt)
        : senderNumber(sender), type(eventType)
    {
    }
    virtual ~EventMessage() = default;
    EventMessage(const EventMessage&) = default;
    EventMessage& operator=(const EventMessage&) = default;

    std::optional<int> senderNumber; // player number of the robot it is about; may be none
    EventType type;
};
