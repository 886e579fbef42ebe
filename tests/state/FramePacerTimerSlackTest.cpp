// Linux lets a sleeping thread oversleep by its timer slack: the frame pacer's sleeps ask
// the kernel for the least.
#include "state/FramePacer.h"

#include <gtest/gtest.h>
#include <sys/prctl.h>

namespace
{
using namespace std::chrono_literals;

TEST(FramePacerTimerSlack, TheSystemSleepAsksTheKernelNotToOversleep)
{
    const FramePacer::Timing timing = FramePacer::SystemTiming();
    timing.sleepUntil(timing.now() + 200us);
    EXPECT_EQ(prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0), 1);
}
} // namespace
