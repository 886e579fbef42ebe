// The input manager reads for the rules' steps: each step takes what happened in its own time.
#include "input/InputManager.h"
#include "support/FakeMouseKit.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{
EventTime Ms(int ms)
{
    return std::chrono::milliseconds(ms);
}

// One mouse of a fake kit read step by step.
struct SteppedMouse
{
    SteppedMouse()
    {
        auto fake = std::make_unique<FakeMouseKit>(std::vector<std::string>{"mouse"});
        kit = fake.get();
        input = std::make_unique<InputManager>(std::move(fake));
        input->Init();
        mouse = input->GetMouse(0);
    }

    // Reads for the steps of one drawn frame that end at `ends`, and notes x after each.
    std::vector<int> XAfterSteps(const std::vector<int>& ends)
    {
        std::vector<int> seen;
        for (std::size_t step = 0; step < ends.size(); ++step)
        {
            input->BeginStep(Ms(ends[step]), static_cast<unsigned>(step),
                             static_cast<unsigned>(ends.size()));
            input->Update();
            seen.push_back(mouse->x);
        }
        return seen;
    }

    void MoveAt(int ms, int dx) { kit->QueueAt(Ms(ms), MouseEventKind::RelativeMotion, 0, 0, dx); }

    FakeMouseKit* kit = nullptr;
    std::unique_ptr<InputManager> input;
    MouseState* mouse = nullptr;
};

class InputSteps : public ::testing::Test, protected SteppedMouse
{
};
} // namespace

TEST_F(InputSteps, StampedEventsOfThreeStepsInOneFrameLandInTheirOwnSteps)
{
    MoveAt(3, 5);
    MoveAt(13, 7);
    MoveAt(20, 1); // on the second step's end: still its own
    MoveAt(23, 11);
    EXPECT_EQ(XAfterSteps({10, 20, 30}), (std::vector<int>{5, 13, 24}));
}

TEST_F(InputSteps, AFlickAcrossAStepBoundaryIsSharedByBothSteps)
{
    for (int ms = 5; ms < 15; ++ms)
    {
        MoveAt(ms, 4);
    }
    EXPECT_EQ(XAfterSteps({10, 20}), (std::vector<int>{24, 40}));
}

TEST_F(InputSteps, TheFirstLaterEventIsHeldBackAndTheRestStayQueued)
{
    MoveAt(5, 2);
    MoveAt(25, 3);
    kit->QueueAt(Ms(26), MouseEventKind::Button, 0, 0, 1);
    EXPECT_EQ(XAfterSteps({10, 20}), (std::vector<int>{2, 2}));
    EXPECT_EQ(kit->queue.size(), 1u) << "one event held, the press not yet taken";
    EXPECT_FALSE(mouse->left);

    EXPECT_EQ(XAfterSteps({30}), (std::vector<int>{5}));
    EXPECT_TRUE(mouse->left);
    EXPECT_FALSE(mouse->previousLeft);
    EXPECT_EQ(mouse->previousX, 5) << "the press came after the motion";
}

TEST_F(InputSteps, UnstampedMotionIsSharedEvenlyAmongTheFramesSteps)
{
    struct Case
    {
        int motion;
        std::vector<int> ends;
        std::vector<int> xAfterSteps;
    };
    const std::vector<Case> cases = {
        {10, {10, 20, 30}, {3, 6, 10}},
        {-10, {10, 20, 30}, {-3, -6, -10}},
        {1, {10, 20, 30}, {0, 0, 1}},
        {60, {10, 20, 30, 40, 50, 60}, {10, 20, 30, 40, 50, 60}},
        {7, {10}, {7}},
    };
    for (const Case& c : cases)
    {
        SteppedMouse fresh;
        fresh.kit->Queue(MouseEventKind::RelativeMotion, 0, 0, c.motion);
        EXPECT_EQ(fresh.XAfterSteps(c.ends), c.xAfterSteps) << c.motion;
    }
}

TEST_F(InputSteps, UnstampedButtonsComeFirstAndAnUnreadFramesSharesComeNext)
{
    kit->Queue(MouseEventKind::RelativeMotion, 0, 0, 9);
    kit->Queue(MouseEventKind::Button, 0, 0, 1);
    input->BeginStep(Ms(10), 0, 3);
    input->Update();
    EXPECT_EQ(mouse->x, 3);
    EXPECT_TRUE(mouse->left);
    // The frame's other steps never read the controllers; the next frame's first read
    // catches up before the new events.
    kit->Queue(MouseEventKind::RelativeMotion, 0, 0, 100);
    EXPECT_EQ(XAfterSteps({40}), (std::vector<int>{109}));
}

TEST_F(InputSteps, OneStepAFrameAppliesEveryEventInOrderAsWithoutSteps)
{
    kit->Queue(MouseEventKind::RelativeMotion, 0, 0, 5);
    kit->Queue(MouseEventKind::RelativeMotion, 0, 0, 3);
    kit->Queue(MouseEventKind::Button, 0, 0, 1);
    EXPECT_EQ(XAfterSteps({10}), (std::vector<int>{8}));
    EXPECT_EQ(mouse->previousX, 8);
    EXPECT_TRUE(mouse->left);
    EXPECT_FALSE(mouse->previousLeft);
}

TEST_F(InputSteps, ASourcePacedByTheStepsHasEverythingAppliedAtOnce)
{
    kit->paced = true;
    kit->Queue(MouseEventKind::RelativeMotion, 0, 0, 9);
    MoveAt(500, 4); // a stamp far beyond the step changes nothing
    EXPECT_EQ(XAfterSteps({10, 20, 30}), (std::vector<int>{13, 13, 13}));
    EXPECT_TRUE(kit->queue.empty());
}
