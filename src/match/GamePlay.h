#pragma once

#include "match/EventMessage.h"

#include <vector>

// The rules of one match. Parts of the game post events to it during a frame; they are
// handled together at its next update.
class GamePlay
{
public:
    GamePlay() = default;
    GamePlay(const GamePlay&) = delete;
    GamePlay& operator=(const GamePlay&) = delete;

    // Queues a copy of the message for the next update that handles events.
    void PostEvent(const EventMessage& message) { queuedEvents.push_back(message); }
    const std::vector<EventMessage>& QueuedEvents() const { return queuedEvents; }

private:
    std::vector<EventMessage> queuedEvents;
};
