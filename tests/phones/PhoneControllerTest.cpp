// A phone steers through the input manager as a mouse does: it arrives as the next controller
// with its name, and each message's motion lands in the step the message arrived in.
#include "input/InputManager.h"
#include "phones/PhoneBackend.h"
#include "phones/PhoneLobby.h"
#include "phones/PhoneTestClock.h"
#include "support/CapturedOutput.h"
#include "support/FakeMouseKit.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{
using std::chrono::milliseconds;

class PhoneController : public ::testing::Test
{
protected:
    PhoneController()
    {
        clock.now = EventTime::zero();
        auto backend = std::make_unique<PhoneBackend>(lobby);
        phones = backend.get();
        input.AddSource(std::move(backend));
        input.Init();
    }

    // The phone's message, arriving `ms` into the game's timeline.
    void SayAt(int ms, const std::string& message)
    {
        clock.now = milliseconds(ms);
        lobby.Hear(1, "192.168.1.30", message);
    }
    // Reads for one frame's steps ending at `ends` (in ms); the phone's x after each.
    std::vector<int> XAfterSteps(const std::vector<int>& ends)
    {
        std::vector<int> seen;
        for (std::size_t step = 0; step < ends.size(); ++step)
        {
            clock.now = milliseconds(ends[step]);
            input.BeginStep(milliseconds(ends[step]), static_cast<unsigned>(step),
                            static_cast<unsigned>(ends.size()));
            input.Update();
            const MouseState* phone = input.GetMouse(1);
            seen.push_back(phone ? phone->x : -1);
        }
        return seen;
    }

    PhoneTestClock clock;
    PhoneLobby lobby{clock.Clock(), CountingRandom()};
    InputManager input{std::make_unique<FakeMouseKit>(std::vector<std::string>{"mouse"})};
    PhoneBackend* phones = nullptr;
};
} // namespace

TEST_F(PhoneController, APhoneArrivesAsTheNextControllerWithItsName)
{
    EXPECT_EQ(phones->Init(), 0);
    EXPECT_EQ(phones->DeviceName(0), MouseBackend::UnnamedDevice);
    SayAt(3, "join " + lobby.JoinCode() + " Anna");
    CapturedOutput output;
    XAfterSteps({10});
    ASSERT_EQ(input.GetMouseCount(), 2);
    EXPECT_EQ(input.GetMouse(1)->name, "Phone (Anna)");
    EXPECT_EQ(input.NumberOf(*phones, 0), 1);
    EXPECT_EQ(output.Text(), "Connected: 1: Phone (Anna)\n");
}

TEST_F(PhoneController, EachMessagesCountsReachTheStepTheyArrivedIn)
{
    SayAt(1, "join " + lobby.JoinCode());
    XAfterSteps({10});
    SayAt(13, "s 1 7 0 0");
    SayAt(24, "s 2 19 -2 0");
    SayAt(36, "s 3 4 -2 0");
    EXPECT_EQ(XAfterSteps({20, 30, 40}), (std::vector<int>{7, 19, 4}));
    EXPECT_EQ(input.GetMouse(1)->y, -2);
}

TEST_F(PhoneController, MessagesTheNetworkBunchedUpGoToStepsOfTheirOwn)
{
    SayAt(1, "join " + lobby.JoinCode());
    XAfterSteps({10});
    // Three drags of 20 arrive within a millisecond: together they would be over the 30
    // counts in one step that fire a turret.
    SayAt(12, "s 1 20 0 0");
    SayAt(12, "s 2 40 0 0");
    SayAt(13, "s 3 60 0 0");
    EXPECT_EQ(XAfterSteps({20, 30, 40}), (std::vector<int>{20, 40, 60}));
    // A page that sends much faster than the steps is held back no more than five steps.
    for (unsigned sequence = 4; sequence < 24; ++sequence)
    {
        SayAt(41, "s " + std::to_string(sequence) + " " + std::to_string(sequence * 20) + " 0 0");
    }
    const std::vector<int> x = XAfterSteps({50, 60, 70, 80, 90, 100});
    EXPECT_EQ(x.back(), 23 * 20);
    EXPECT_EQ(x[0], 80);
}

TEST_F(PhoneController, AFlickMessageLandsWholeInOneStep)
{
    SayAt(1, "join " + lobby.JoinCode());
    XAfterSteps({10});
    SayAt(12, "s 1 20 0 0");
    SayAt(25, "s 2 80 0 0"); // a flick of 60 counts in a message of its own
    SayAt(41, "s 3 80 0 2");
    EXPECT_EQ(XAfterSteps({20, 30, 40}), (std::vector<int>{20, 80, 80}));
    const MouseState& phone = *input.GetMouse(1);
    EXPECT_EQ(phone.previousX, 20) << "the flick is one movement";
    EXPECT_FALSE(phone.right) << "the press came after the step";
    XAfterSteps({50});
    EXPECT_TRUE(phone.right);
}
