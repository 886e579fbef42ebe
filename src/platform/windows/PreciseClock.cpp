#include "platform/PreciseClock.h"

#include <algorithm>
#include <windows.h>

// Asks for a timer that keeps to fractions of a millisecond (Windows 10 1803 on); older
// systems refuse it.
#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace
{
// The thread's timer, closed with the thread.
class WaitableTimer
{
public:
    WaitableTimer()
        : timer(CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                       TIMER_ALL_ACCESS))
    {
        if (!timer)
        {
            // A plain timer wakes at the system's timer ticks, 15.6 ms apart unless the
            // period is shortened to a millisecond.
            timer = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
            shortPeriod = timeBeginPeriod(1) == TIMERR_NOERROR;
        }
    }
    ~WaitableTimer()
    {
        if (shortPeriod)
        {
            timeEndPeriod(1);
        }
        if (timer)
        {
            CloseHandle(timer);
        }
    }
    WaitableTimer(const WaitableTimer&) = delete;
    WaitableTimer& operator=(const WaitableTimer&) = delete;

    // Sleeps for `length` of 100 ns units.
    void Sleep(LONGLONG length)
    {
        LARGE_INTEGER due{};
        due.QuadPart = -length; // negative: relative to now
        if (timer && SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE))
        {
            WaitForSingleObject(timer, INFINITE);
        }
        else
        {
            ::Sleep(static_cast<DWORD>(length / 10000));
        }
    }

private:
    HANDLE timer;
    bool shortPeriod = false;
};

LONGLONG CounterFrequency()
{
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    return frequency.QuadPart;
}
} // namespace

std::chrono::nanoseconds PreciseClock::Now()
{
    static const LONGLONG frequency = CounterFrequency();
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    // Whole seconds and the rest apart, so that the product never overflows.
    const LONGLONG seconds = counter.QuadPart / frequency;
    const LONGLONG rest = counter.QuadPart % frequency;
    return std::chrono::seconds(seconds) +
           std::chrono::nanoseconds(rest * 1000000000LL / frequency);
}

void PreciseClock::SleepUntil(std::chrono::nanoseconds moment)
{
    static thread_local WaitableTimer timer;
    // A timer may wake a little early; it is then set again for what is left.
    for (auto left = moment - Now(); left.count() > 0; left = moment - Now())
    {
        timer.Sleep(std::max<LONGLONG>(1, static_cast<LONGLONG>(left.count() / 100)));
    }
}
