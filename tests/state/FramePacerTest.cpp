#include "state/FramePacer.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
using Time = FramePacer::Time;
using namespace std::chrono_literals;

constexpr Time FrameLength = 10ms;

// Times as milliseconds, which a failure prints readably.
double Ms(Time time)
{
    return std::chrono::duration<double, std::milli>(time).count();
}

// A clock that stands still while a frame works and moves only when told: by the frame's
// work, or by a sleep, which ends `wakeLate` after the moment it was asked for.
struct FakeClock
{
    Time now = 1000ms;
    Time wakeLate = 0ms;
    std::vector<Time> sleptUntil;

    FramePacer::Timing Timing()
    {
        return {[this] { return now; },
                [this](Time moment)
                {
                    sleptUntil.push_back(moment);
                    now = std::max(now, moment) + wakeLate;
                }};
    }
};

struct ScheduleCase
{
    std::string name;
    Time wakeLate;
    std::vector<Time> work;     // how long each frame works after it started
    std::vector<double> starts; // when each frame starts, in ms from the first frame's start
};

// Runs one frame per work length and one more after the last; the starts, from the first.
std::vector<double> PlayFrames(FakeClock& clock, FramePacer& pacer, const std::vector<Time>& work)
{
    std::vector<double> starts;
    const Time first = pacer.WaitForFrame();
    starts.push_back(0.0);
    for (Time frameWork : work)
    {
        clock.now += frameWork;
        starts.push_back(Ms(pacer.WaitForFrame() - first));
    }
    return starts;
}

TEST(FramePacer, FramesStartOnTheScheduleAndAfreshAfterAFrameRanLate)
{
    const std::vector<ScheduleCase> cases = {
        {"quick frames wait for their moment", 0ms, {3ms, 9ms, 500us, 9999us}, {0, 10, 20, 30, 40}},
        {"a frame that ends on the moment keeps the schedule", 0ms, {10ms, 10ms}, {0, 10, 20}},
        {"an overrun starts afresh without catching up",
         0ms,
         {3ms, 14ms, 2ms, 5ms},
         {0, 10, 24, 34, 44}},
        {"an overrun by a hair starts afresh too", 0ms, {10100us, 1ms}, {0, 10.1, 20.1}},
        {"a long stall is followed by one frame, not a burst",
         0ms,
         {45ms, 1ms, 1ms},
         {0, 45, 55, 65}},
        // A sleep that returns a little late does not push the later frames back.
        {"late wake-ups do not add up", 300us, {2ms, 2ms, 2ms, 2ms}, {0, 10.3, 20.3, 30.3, 40.3}},
        // A sleep that returns far too late counts as a frame that overran.
        {"a very late wake-up starts afresh", 3ms, {2ms, 2ms, 2ms}, {0, 13, 26, 39}},
    };
    for (const ScheduleCase& c : cases)
    {
        FakeClock clock;
        clock.wakeLate = c.wakeLate;
        FramePacer pacer(FrameLength, clock.Timing());
        const std::vector<double> starts = PlayFrames(clock, pacer, c.work);
        EXPECT_EQ(starts, c.starts) << c.name;
        // Whatever the frames did, none starts sooner than the schedule allows.
        for (std::size_t n = 1; n < starts.size(); ++n)
        {
            EXPECT_GE(starts[n] - starts[n - 1], Ms(FrameLength - FramePacer::AllowedLateness))
                << c.name << ", frame " << n;
            if (c.wakeLate == 0ms)
            {
                EXPECT_GE(starts[n] - starts[n - 1], Ms(FrameLength)) << c.name << ", frame " << n;
            }
        }
    }
}

TEST(FramePacer, OnlyFramesAheadOfTheirMomentSleep)
{
    FakeClock clock;
    FramePacer pacer(FrameLength, clock.Timing());
    const Time first = clock.now;
    PlayFrames(clock, pacer, {3ms, 14ms, 4ms});
    // The first frame and the one after the overrun start at once; the others sleep until
    // their moment exactly, measured from the schedule, not from when the frame ended.
    std::vector<double> sleptUntil;
    for (Time moment : clock.sleptUntil)
    {
        sleptUntil.push_back(Ms(moment - first));
    }
    EXPECT_EQ(sleptUntil, (std::vector<double>{10, 34}));
}

TEST(FramePacer, WithoutALengthFramesNeverWait)
{
    FakeClock clock;
    FramePacer pacer(0ms, clock.Timing());
    EXPECT_EQ(PlayFrames(clock, pacer, {3ms, 0ms, 1ms}), (std::vector<double>{0, 3, 3, 4}));
    EXPECT_TRUE(clock.sleptUntil.empty());
}

// The system's own clock: a sleep never ends before its moment.
TEST(FramePacer, TheSystemSleepEndsNoSoonerThanItsMoment)
{
    const FramePacer::Timing timing = FramePacer::SystemTiming();
    for (Time ahead : {Time(0), Time(200us), Time(2ms), Time(-1ms)})
    {
        const Time moment = timing.now() + ahead;
        timing.sleepUntil(moment);
        EXPECT_GE(timing.now(), moment) << ahead.count() << " ns ahead";
    }
}
} // namespace
