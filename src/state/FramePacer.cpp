#include "state/FramePacer.h"

#include <cerrno>
#include <ctime>
#include <sys/prctl.h>

namespace
{
FramePacer::Time MonotonicNow()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::chrono::seconds(now.tv_sec) + FramePacer::Time(now.tv_nsec);
}

void SleepUntil(FramePacer::Time moment)
{
    // The kernel lets a sleeping thread oversleep by its timer slack (50 us unless told
    // otherwise) to gather wake-ups; the frame's start should not wander by that much.
    static thread_local const bool tightWakeUps = prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0) == 0;
    static_cast<void>(tightWakeUps);
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(moment);
    const timespec until{static_cast<time_t>(seconds.count()),
                         static_cast<long>((moment - seconds).count())};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR)
    {
    }
}
} // namespace

FramePacer::Timing FramePacer::SystemTiming()
{
    return Timing{MonotonicNow, SleepUntil};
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
    nextStart = (onSchedule ? *nextStart : now) + frameLength;
    return now;
}
