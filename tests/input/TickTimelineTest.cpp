#include "input/mousekit/TickTimeline.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{
EventTime Ms(long long ms)
{
    return std::chrono::milliseconds(ms);
}
} // namespace

TEST(TickTimeline, StampsKeepTheirSpacingAndAreNeverLaterThanTheirReceipt)
{
    struct Event
    {
        std::uint32_t ticks;
        long long receivedAt;
        long long expected;
    };
    // The counter stands 5000 ms behind the timeline; the first event is received 3 ms after
    // it happened, the third only 1 ms after: from then on the closer gap counts.
    const std::vector<Event> events = {
        {100, 5103, 5103},
        {110, 5130, 5113},
        {120, 5121, 5121},
        {125, 5200, 5126},
    };
    TickTimeline timeline;
    for (const Event& e : events)
    {
        EXPECT_EQ(timeline.Map(e.ticks, Ms(e.receivedAt)), Ms(e.expected)) << e.ticks;
    }
}

TEST(TickTimeline, FollowsTheCounterOverItsWrapAndSlightlyOutOfOrderStamps)
{
    TickTimeline timeline;
    const std::uint32_t nearTheEnd = 0xFFFFFFFFu - 4;
    EXPECT_EQ(timeline.Map(nearTheEnd, Ms(10'000)), Ms(10'000));
    EXPECT_EQ(timeline.Map(5, Ms(10'010)), Ms(10'010)) << "10 ms later, over the wrap";
    EXPECT_EQ(timeline.Map(3, Ms(10'020)), Ms(10'008)) << "stamped before the last one";
}
