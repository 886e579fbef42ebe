/*
 * Replays mouse scripts through the script backend and checks which events each poll releases, how
 * they are stamped and what a useless script reports. Time comes either from a clock the tests set
 * by hand or from a fixed number of milliseconds per frame, so no test has to wait. Init loads the
 * script and returns its number of mice, and polling then starts the script's time. The last test
 * hands the backend to an input manager and checks the resulting mouse state.
 */
#include "input/mousekit/ScriptBackend.h"

#include "input/InputManager.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
class ScriptReplay : public ::testing::Test
{
protected:
    // The backend reads the fixture's clock through the captured pointer, so assigning to clock
    // moves the script's time. Each call overwrites the same script file.
    std::unique_ptr<ScriptBackend> Script(const std::string& text)
    {
        const auto path = folder.Write("Config/mice.txt", text);
        return std::make_unique<ScriptBackend>(path.string(), [this] { return clock; });
    }

    // Polls until false. In game time that false also ends the frame, so one Drain is one frame.
    static std::vector<MouseEvent> Drain(MouseBackend& kit)
    {
        std::vector<MouseEvent> events;
        MouseEvent event;
        while (kit.Poll(event))
        {
            events.push_back(event);
        }
        return events;
    }

    TempFolder folder;
    // In milliseconds. It doesn't start at 0, so a script that took the clock's value for its own
    // time would release everything at once.
    double clock = 1000.0;
};

// Events come by time, not by line: the wheel at 10 precedes the press at 20 written above it,
// while equal times keep the order of their lines. With the first poll at 5000, a clock of 5019 is
// 19 ms in, one short of the two events at 20.
TEST_F(ScriptReplay, ReleasesEventsWhenTheirTimeHasCome)
{
    auto kit = Script("# two players\r\n"
                      "mouse Left hand\r\n"
                      "mouse\n"
                      "at 0 move 0 5 -3\n"
                      "at 20 press 1 left   # after the move\n"
                      "at 10 wheel 0 -1\n"
                      "at 20 release 0 right\n"
                      "at 30 press 0 extra\n"
                      "at 30 unplug 1\n");
    ASSERT_EQ(kit->Init(), 2);
    EXPECT_EQ(kit->DeviceName(0), "Left hand");
    EXPECT_EQ(kit->DeviceName(1), "Unidentified input device");
    EXPECT_EQ(kit->DeviceName(2), "Unidentified input device");

    using K = MouseEventKind;
    // The script's time starts at the first poll, however long loading took.
    clock = 5000.0;
    EXPECT_EQ(Drain(*kit), (std::vector<MouseEvent>{{K::RelativeMotion, 0, 0, 5},
                                                    {K::RelativeMotion, 0, 1, -3}}));
    clock = 5019.0;
    EXPECT_EQ(Drain(*kit), (std::vector<MouseEvent>{{K::Scroll, 0, 0, -1}}));
    clock = 5020.0;
    EXPECT_EQ(Drain(*kit), (std::vector<MouseEvent>{{K::Button, 1, 0, 1}, {K::Button, 0, 1, 0}}));
    clock = 6000.0;
    EXPECT_EQ(Drain(*kit),
              (std::vector<MouseEvent>{{K::Button, 0, 4, 1}, {K::Disconnect, 1, 0, 0}}));
    EXPECT_TRUE(Drain(*kit).empty());
}

// The reads fall at 0, 10, 20, 30 and 40 ms. Nothing is due at 20, and the events at 25 and 30
// both come with the read at 30.
TEST_F(ScriptReplay, InGameTimeEveryFrameCountsAsItsFrameTime)
{
    const auto path = folder.Write("Config/mice.txt", "mouse One\n"
                                                      "at 0 move 0 1 0\n"
                                                      "at 10 move 0 2 0\n"
                                                      "at 25 move 0 3 0\n"
                                                      "at 30 move 0 4 0\n");
    ScriptBackend kit(path.string(), 10.0);
    ASSERT_EQ(kit.Init(), 1);

    // However fast or slow the frames come, each read of the queue is one 10 ms frame.
    using K = MouseEventKind;
    const std::vector<std::vector<MouseEvent>> frames = {
        {{K::RelativeMotion, 0, 0, 1}},
        {{K::RelativeMotion, 0, 0, 2}},
        {},
        {{K::RelativeMotion, 0, 0, 3}, {K::RelativeMotion, 0, 0, 4}},
        {},
    };
    for (std::size_t frame = 0; frame < frames.size(); ++frame)
    {
        EXPECT_EQ(Drain(kit), frames[frame]) << "frame " << frame;
    }

    // Starting again replays from the beginning.
    ASSERT_EQ(kit.Init(), 1);
    EXPECT_EQ(Drain(kit), frames[0]);
}

// In real time each event carries its moment on the clock's timeline, so that the rules'
// steps take it in the step it belongs to; in game time the script is played step by step.
TEST_F(ScriptReplay, InRealTimeEventsCarryTheirMomentsInGameTimeTheStepsPaceThem)
{
    auto kit = Script("mouse A\n"
                      "at 0 move 0 5 0\n"
                      "at 25 press 0 left\n");
    ASSERT_EQ(kit->Init(), 1);
    EXPECT_FALSE(kit->PacedBySteps());
    clock = 5000.0;
    std::vector<MouseEvent> events = Drain(*kit);
    // The press is due at 5025 but polled at 5030, which tells the two moments apart.
    clock = 5030.0;
    const std::vector<MouseEvent> later = Drain(*kit);
    events.insert(events.end(), later.begin(), later.end());
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].time, EventTime(std::chrono::milliseconds(5000)));
    EXPECT_EQ(events[1].time, EventTime(std::chrono::milliseconds(5025)))
        << "the script's moment, not the poll's";

    const auto path = folder.Write("Config/paced.txt", "mouse A\nat 0 move 0 5 0\n");
    ScriptBackend paced(path.string(), 10.0);
    ASSERT_EQ(paced.Init(), 1);
    EXPECT_TRUE(paced.PacedBySteps());
    const std::vector<MouseEvent> first = Drain(paced);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_FALSE(first[0].time);
}

// A bad line is dropped on its own and the lines after it still count. The last line gives its
// scroll despite the words left over, and 99999999999 is refused because it doesn't fit in 32
// bits.
TEST_F(ScriptReplay, SkipsWhatDoesNotReadAsAnEvent)
{
    auto kit = Script("mouse A\n"
                      "at 0 move 0 0 4\n"    // no horizontal motion: only the vertical event
                      "at 0 move 3 1 1\n"    // mouse 3 was never declared
                      "at -5 press 0 left\n" // time before the start
                      "at x move 0 1 1\n"
                      "at 0 press 0 fifth\n"
                      "at 0 move 0 1\n"
                      "at 0 move 0 99999999999 1\n"
                      "jump 0 1\n"
                      "at 0 wheel 0 1 extra words\n");
    ASSERT_EQ(kit->Init(), 1);
    using K = MouseEventKind;
    EXPECT_EQ(Drain(*kit),
              (std::vector<MouseEvent>{{K::RelativeMotion, 0, 1, 4}, {K::Scroll, 0, 0, 1}}));
}

TEST_F(ScriptReplay, MissingOrEmptyScriptHasNoMouseAndSaysWhy)
{
    ScriptBackend missing((folder.path / "nothing.txt").string());
    EXPECT_EQ(missing.Init(), 0);
    EXPECT_NE(missing.Diagnosis().find("could not be read"), std::string::npos);

    // An event line doesn't declare a mouse, so this script can be read but has no device, and it
    // needs a reason of its own.
    auto empty = Script("at 0 move 0 1 1\n");
    EXPECT_EQ(empty->Init(), 0);
    EXPECT_NE(empty->Diagnosis().find("declares no mouse"), std::string::npos);
}

TEST_F(ScriptReplay, DrivesTheInputManagerExactly)
{
    InputManager input(Script("mouse Demo\nat 0 move 0 5 0\nat 0 move 0 3 0\nat 0 press 0 left\n"
                              "at 50 move 0 0 2\nat 60 unplug 0\nat 70 move 0 9 9\n"));
    testing::internal::CaptureStdout();
    ASSERT_TRUE(input.Init());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Mouse Devices: \n0: Demo\n");

    // The first update starts the script's time, so the three events at 0 apply: 5 and 3 make x 8.
    // The press comes after both motions, which leaves previousX at 8 too.
    input.Update();
    // This reference is used again after the next update, so the manager has to keep the state in
    // place even when the mouse is unplugged.
    const MouseState& mouse = *input.GetMouse(0);
    EXPECT_EQ(mouse.x, 8);
    EXPECT_EQ(mouse.previousX, 8);
    EXPECT_TRUE(mouse.left);
    EXPECT_FALSE(mouse.previousLeft);
    // Everything left falls due at once and applies in order: the motion at 50 makes y 2, the
    // unplug at 60 disconnects the mouse, and the motion at 70 no longer counts.
    clock += 100.0;
    input.Update();
    EXPECT_EQ(mouse.y, 2);
    EXPECT_EQ(mouse.x, 8);
    EXPECT_FALSE(mouse.connected);
}
} // namespace
