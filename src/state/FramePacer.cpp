/*
 * Paces frames by sleeping until a planned moment and planning the next one from it. The first
 * call finds no plan and returns at once.
 */
#include "state/FramePacer.h"

#include "platform/PreciseClock.h"

FramePacer::Timing FramePacer::SystemTiming()
{
    return Timing{PreciseClock::Now, PreciseClock::SleepUntil};
}

FramePacer::FramePacer(Time length, Timing frameTiming)
    : frameLength(length), timing(std::move(frameTiming))
{
}

FramePacer::Time FramePacer::WaitForFrame()
{
    Time now = timing.now();
    const bool inTime = nextStart && now <= *nextStart;
    if (inTime && now < *nextStart)
    {
        timing.sleepUntil(*nextStart);
        now = timing.now();
    }
    const bool onSchedule = inTime && now <= *nextStart + AllowedLateness;
    // With 10 ms frames and a start planned at 20, waking at 20.6 plans the next for 30, while
    // waking at 22 plans it for 32.
    nextStart = (onSchedule ? *nextStart : now) + frameLength;
    return now;
}
