#pragma once

#include "input/mousekit/MouseEvent.h"

#include <cstdint>
#include <optional>

// Moves the time stamps of a millisecond counter whose start the game does not know (the X
// server's time, SDL's ticks) onto the game's timeline. An event is stamped before the game
// receives it, so the counter's offset from the timeline is taken as the smallest gap seen
// between a receipt and its stamp: mapped stamps keep the counter's spacing and are never
// later than their receipt. The counter's 32 bits wrap around after 49.7 days; the mapping
// follows it over the wrap.
class TickTimeline
{
public:
    // The moment of a stamp `ticks` on the timeline, for an event received at `receivedAt`.
    EventTime Map(std::uint32_t ticks, EventTime receivedAt);

private:
    std::optional<std::uint32_t> lastTicks;
    EventTime counted{}; // the counter's time, unwrapped
    std::optional<EventTime> offset;
};
