#pragma once

#include "world/EventMessage.h"

// Where the arena's events go: the match rules take them; outside a match nobody does.
class EventSink
{
public:
    virtual ~EventSink() = default;
    virtual void PostEvent(const EventMessage& message) = 0;
};
