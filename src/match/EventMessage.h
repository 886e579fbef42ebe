#pragma once

#include "match/EventType.h"

class Entity;

// One event for the match rules, queued and handled as a copy. The sender, when there
// is one, is the player the event is about and outlives the frame it is handled in.
class EventMessage
{
public:
    EventMessage(EventType type, Entity* sender = nullptr) : sender(sender), type(type) {}
    virtual ~EventMessage() = default;
    EventMessage(const EventMessage&) = default;
    EventMessage& operator=(const EventMessage&) = default;

    Entity* sender; // not owned, may be none
    EventType type;
};
