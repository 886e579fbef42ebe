#include "platform/PreciseClock.h"

#include <cerrno>
#include <ctime>
#include <sys/prctl.h>

std::chrono::nanoseconds PreciseClock::Now()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

void PreciseClock::SleepUntil(std::chrono::nanoseconds moment)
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
