/*
 * Checks how a step clock turns the lengths of drawn frames into whole 10 ms steps. Advance adds a
 * frame's time, multiplied by the speed, to what is in hand and returns the steps due; the rest is
 * carried to the next call. TimeAfterStep and Carried then describe that latest frame in real
 * time. A restart replaces the time in hand.
 */
#include "state/StepClock.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
// Takes the clock by reference, so the time carried from one frame counts in the next.
std::vector<unsigned> StepsOf(StepClock& clock, const std::vector<float>& frames)
{
    std::vector<unsigned> steps;
    for (float frame : frames)
    {
        steps.push_back(clock.Advance(frame));
    }
    return steps;
}

std::vector<float> Repeated(float frame, std::size_t count)
{
    return std::vector<float>(count, frame);
}
} // namespace

TEST(StepClock, DrawnFramesOfAnyLengthTakeTheStepsTheirTimeIsDue)
{
    struct Case
    {
        std::string name;
        std::vector<float> frames;
        std::vector<unsigned> steps;
        unsigned speed = 1;
    };
    // At 33.4 ms a frame, 3.4 and then 6.8 ms are carried, and the third frame reaches 40.2 ms:
    // four steps.
    const std::vector<Case> cases = {
        {"100 fps", Repeated(10.0f, 5), {1, 1, 1, 1, 1}},
        {"65-ish fps", Repeated(15.0f, 6), {1, 2, 1, 2, 1, 2}},
        {"30 fps", Repeated(33.4f, 6), {3, 3, 4, 3, 3, 4}},
        {"200 fps", Repeated(5.0f, 6), {0, 1, 0, 1, 0, 1}},
        {"a 2 s stall takes ten steps and lets the rest go", {10.0f, 2000.0f, 10.0f}, {1, 10, 1}},
        {"a stall's part step goes too", {4.0f, 1995.0f, 6.0f, 4.0f}, {0, 10, 0, 1}},
        {"no time, no step", {0.0f, -5.0f, 10.0f}, {0, 0, 1}},
        {"paused: no steps, and no time saved up", {10.0f, 30.0f, 10.0f}, {0, 0, 0}, 0},
        {"four times as fast", {10.0f, 15.0f, 5.0f}, {4, 6, 2}, 4},
        {"the cap grows with the speed", {10.0f, 2000.0f}, {4, 40}, 4},
    };
    for (const Case& c : cases)
    {
        StepClock clock;
        clock.SetSpeed(c.speed);
        EXPECT_EQ(StepsOf(clock, c.frames), c.steps) << c.name;
    }
}

TEST(StepClock, StepsEndEvenlyWithinTheirFrameAndTheRestIsCarried)
{
    StepClock clock;
    clock.Advance(4.0f);
    ASSERT_EQ(clock.Advance(33.0f), 3u); // 37 ms in hand: steps end 27, 17 and 7 ms ago
    EXPECT_FLOAT_EQ(clock.TimeAfterStep(0), 27.0f);
    EXPECT_FLOAT_EQ(clock.TimeAfterStep(1), 17.0f);
    EXPECT_FLOAT_EQ(clock.TimeAfterStep(2), 7.0f);
    EXPECT_FLOAT_EQ(clock.Carried(), 7.0f);

    // At four times the speed a step spans a quarter of the real time.
    clock.SetSpeed(4);
    // Drops the 7 ms carried from above, which would otherwise count towards the next frame.
    clock.Restart();
    ASSERT_EQ(clock.Advance(6.0f), 2u); // 24 ms of game time: 2 steps, 4 ms carried
    EXPECT_FLOAT_EQ(clock.TimeAfterStep(0), 3.5f);
    EXPECT_FLOAT_EQ(clock.TimeAfterStep(1), 1.0f);
    EXPECT_FLOAT_EQ(clock.Carried(), 1.0f);
}

TEST(StepClock, ARestartWithHalfAStepInHandKeepsJitteryFramesToOneStepEach)
{
    StepClock clock;
    // With 15 ms in hand the first frame leaves 5.2 ms, and 9.1 more make 14.3: one step. Starting
    // with 10 would leave 0.2, and 9.3 ms would give no step.
    clock.Restart(StepClock::StepLength * 1.5f);
    // The first frame comes right after the restart; later ones about a step apart.
    EXPECT_EQ(StepsOf(clock, {0.2f, 9.1f, 10.8f, 9.5f, 10.9f, 9.2f}),
              (std::vector<unsigned>{1, 1, 1, 1, 1, 1}));
}
