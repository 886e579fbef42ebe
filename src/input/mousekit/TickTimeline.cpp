#include "input/mousekit/TickTimeline.h"

#include <algorithm>

EventTime TickTimeline::Map(std::uint32_t ticks, EventTime receivedAt)
{
    // Stamps come nearly in order: the step from the last one, forwards or back, is the
    // shorter way round the counter.
    const std::int32_t step =
        lastTicks ? static_cast<std::int32_t>(ticks - *lastTicks) : static_cast<std::int32_t>(0);
    counted =
        lastTicks ? counted + std::chrono::milliseconds(step) : std::chrono::milliseconds(ticks);
    lastTicks = ticks;
    const EventTime gap = receivedAt - counted;
    offset = offset ? std::min(*offset, gap) : gap;
    return counted + *offset;
}
