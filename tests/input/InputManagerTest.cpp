/*
 * Drives InputManager with scripted event sources in place of real devices and checks the
 * controller states it builds from them. A test sets up device names and sensitivity, calls Init,
 * queues events on a fake kit, and lets Update drain the queue into the states that GetMouse
 * exposes. With two sources, each keeps its own device numbers, and the manager maps them onto one
 * common numbering. The last test leaves the manager out and reads sensitivity factors straight
 * from INI text.
 */
#include "input/InputManager.h"

#include "support/FakeMouseKit.h"

#include <algorithm>
#include <climits>
#include <gtest/gtest.h>
#include <sstream>

namespace
{
class InputManagerWithFakeKit : public ::testing::Test
{
protected:
    // The manager takes ownership of the kit, so the raw pointer is saved before the move; tests
    // go on scripting the kit through it. The default names let TEST_F construct the fixture
    // without arguments.
    InputManagerWithFakeKit(std::vector<std::string> names = {"Left hand", "Right hand"})
    {
        auto owned = std::make_unique<FakeMouseKit>(std::move(names));
        kit = owned.get();
        input = std::make_unique<InputManager>(std::move(owned));
    }

    // Init prints the device list, which would clutter the test output. GoogleTest allows one
    // stdout capture at a time, so a test that checks the list calls Init itself instead of this
    // helper.
    bool InitQuietly()
    {
        testing::internal::CaptureStdout();
        const bool found = input->Init();
        testing::internal::GetCapturedStdout();
        return found;
    }

    // Not owned: it points into the manager and dangles once input is reset.
    FakeMouseKit* kit;
    std::unique_ptr<InputManager> input;
};

TEST_F(InputManagerWithFakeKit, ListsEveryMouseAtInit)
{
    // The names can still be replaced here, because the kit's devices are listed only when Init
    // runs.
    kit->names = {"Logitech USB Optical Mouse", "Unidentified input device", "Trackball"};
    testing::internal::CaptureStdout();
    ASSERT_TRUE(input->Init());
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Mouse Devices: \n0: Logitech USB Optical Mouse\n1: Unidentified input device\n"
              "2: Trackball\n");
    EXPECT_EQ(input->GetMouseCount(), 3);
    for (int number = 0; number < 3; ++number)
    {
        ASSERT_NE(input->GetMouse(number), nullptr);
        EXPECT_EQ(input->GetMouse(number)->device, number);
        EXPECT_TRUE(input->GetMouse(number)->connected);
    }
    EXPECT_EQ(input->GetMouse(2)->name, "Trackball");
    EXPECT_EQ(input->GetMouse(3), nullptr);
    EXPECT_EQ(input->GetMouse(-1), nullptr);
}

TEST_F(InputManagerWithFakeKit, NoMouseMeansNoListAndFailure)
{
    kit->names.clear();
    testing::internal::CaptureStdout();
    EXPECT_FALSE(input->Init());
    // Even the heading is left out when there is nothing to list.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(input->GetMouseCount(), 0);
    EXPECT_EQ(input->GetMouse(0), nullptr);
}

TEST_F(InputManagerWithFakeKit, PreviousFieldsHoldTheStateBeforeTheLatestEvent)
{
    ASSERT_TRUE(InitQuietly());
    kit->Queue(MouseEventKind::RelativeMotion, 0, 0, 5);
    kit->Queue(MouseEventKind::RelativeMotion, 0, 0, 3);
    kit->Queue(MouseEventKind::Button, 0, 0, 1);
    input->Update();
    // The reference stays usable across Update calls, which change the state in place.
    const MouseState& mouse = *input->GetMouse(0);
    EXPECT_EQ(mouse.x, 8);
    // The whole state is saved before each event, not before each Update. When the button goes
    // down, x is already 8 and left is still false, which is just what the previous fields show.
    EXPECT_EQ(mouse.previousX, 8);
    EXPECT_TRUE(mouse.left);
    EXPECT_FALSE(mouse.previousLeft);

    kit->Queue(MouseEventKind::RelativeMotion, 0, 1, 2);
    input->Update();
    EXPECT_EQ(mouse.y, 2);
    EXPECT_EQ(mouse.previousY, 0);
    EXPECT_TRUE(mouse.left);
    EXPECT_TRUE(mouse.previousLeft);

    // A frame without events leaves everything, previous fields included, alone.
    const MouseState before = mouse;
    // Saving the state once per Update instead of once per event would turn previousY from 0 into
    // 2 here.
    input->Update();
    EXPECT_EQ(mouse.y, before.y);
    EXPECT_EQ(mouse.previousY, before.previousY);
    EXPECT_EQ(mouse.previousLeft, before.previousLeft);

    // The other mouse saw none of it.
    EXPECT_EQ(input->GetMouse(1)->x, 0);
    EXPECT_EQ(input->GetMouse(1)->y, 0);
    EXPECT_FALSE(input->GetMouse(1)->left);
}

TEST_F(InputManagerWithFakeKit, EachEventKindChangesOnlyItsField)
{
    struct Case
    {
        const char* what;
        MouseEvent event;
        int x, y, wheel;
        bool left, right;
    };
    // Every case starts from x 10, y 20, wheel 1, left and right held.
    const std::vector<Case> cases = {
        {"right button released", {MouseEventKind::Button, 0, 1, 0}, 10, 20, 1, true, false},
        {"left button released", {MouseEventKind::Button, 0, 0, 0}, 10, 20, 1, false, true},
        {"middle button", {MouseEventKind::Button, 0, 2, 0}, 10, 20, 1, true, true},
        {"side button", {MouseEventKind::Button, 0, 4, 1}, 10, 20, 1, true, true},
        {"button value out of range", {MouseEventKind::Button, 0, 0, 2}, 10, 20, 1, true, true},
        {"wheel step back", {MouseEventKind::Scroll, 0, 0, -1}, 10, 20, 0, true, true},
        {"horizontal wheel", {MouseEventKind::Scroll, 0, 1, 1}, 10, 20, 1, true, true},
        {"move left", {MouseEventKind::RelativeMotion, 0, 0, -4}, 6, 20, 1, true, true},
        {"move up", {MouseEventKind::RelativeMotion, 0, 1, -25}, 10, -5, 1, true, true},
        {"absolute motion", {MouseEventKind::AbsoluteMotion, 0, 0, 500}, 10, 20, 1, true, true},
    };
    for (const Case& c : cases)
    {
        // Another Init clears the state, so no case inherits anything from the one before.
        ASSERT_TRUE(InitQuietly());
        kit->Queue(MouseEventKind::RelativeMotion, 0, 0, 10);
        kit->Queue(MouseEventKind::RelativeMotion, 0, 1, 20);
        kit->Queue(MouseEventKind::Scroll, 0, 0, 1);
        kit->Queue(MouseEventKind::Button, 0, 0, 1);
        kit->Queue(MouseEventKind::Button, 0, 1, 1);
        // The event under test must come last, because the previous fields reflect only the latest
        // event.
        kit->queue.push_back(c.event);
        input->Update();
        const MouseState& mouse = *input->GetMouse(0);
        EXPECT_EQ(mouse.x, c.x) << c.what;
        EXPECT_EQ(mouse.y, c.y) << c.what;
        EXPECT_EQ(mouse.wheel, c.wheel) << c.what;
        EXPECT_EQ(mouse.left, c.left) << c.what;
        EXPECT_EQ(mouse.right, c.right) << c.what;
        // The previous fields are the state before this last event.
        EXPECT_EQ(mouse.previousX, 10) << c.what;
        EXPECT_EQ(mouse.previousY, 20) << c.what;
        EXPECT_EQ(mouse.previousWheel, 1) << c.what;
        EXPECT_TRUE(mouse.previousLeft) << c.what;
        // The right button is pressed last in the setup, so this would still be false if an
        // ignored event left the previous fields alone. Kinds and buttons that change nothing,
        // such as absolute motion, still save the state.
        EXPECT_TRUE(mouse.previousRight) << c.what;
    }
}

TEST_F(InputManagerWithFakeKit, UnpluggedAndUnknownMiceAreIgnored)
{
    ASSERT_TRUE(InitQuietly());
    kit->Queue(MouseEventKind::RelativeMotion, 1, 0, 7);
    // Order matters: the 7 counts queued before the unplugging stand, while the motion and the
    // press after it are dropped.
    kit->Queue(MouseEventKind::Disconnect, 1);
    kit->Queue(MouseEventKind::RelativeMotion, 1, 0, 100);
    kit->Queue(MouseEventKind::Button, 1, 0, 1);
    // Only 0 and 1 exist, so these two numbers lie just outside the range on either side.
    kit->Queue(MouseEventKind::RelativeMotion, 2, 0, 5);
    kit->Queue(MouseEventKind::RelativeMotion, -1, 0, 5);
    input->Update();

    const MouseState& gone = *input->GetMouse(1);
    EXPECT_FALSE(gone.connected);
    EXPECT_EQ(gone.x, 7);
    // The motion alone would leave 0 here. The state is saved once more after it, so x and
    // previousX agree and the unplugged mouse does not seem to be moving.
    EXPECT_EQ(gone.previousX, 7);
    EXPECT_FALSE(gone.left);
    EXPECT_TRUE(input->GetMouse(0)->connected);
    EXPECT_EQ(input->GetMouse(0)->x, 0);
    // Ignored events are still taken off the queue, so they cannot hold up later ones.
    EXPECT_TRUE(kit->queue.empty());
}

TEST_F(InputManagerWithFakeKit, SumsWrapInsteadOfOverflowing)
{
    ASSERT_TRUE(InitQuietly());
    kit->Queue(MouseEventKind::RelativeMotion, 0, 0, INT_MAX);
    kit->Queue(MouseEventKind::RelativeMotion, 0, 0, 2);
    input->Update();
    // INT_MAX + 1 wraps to INT_MIN and the second count adds one more. Plain signed addition would
    // be undefined behaviour in C++.
    EXPECT_EQ(input->GetMouse(0)->x, INT_MIN + 1);
}

TEST_F(InputManagerWithFakeKit, InitStartsAfreshAndDestructionShutsTheKitDown)
{
    ASSERT_TRUE(InitQuietly());
    kit->Queue(MouseEventKind::RelativeMotion, 0, 0, 7);
    input->Update();
    kit->names = {"Only one"};
    ASSERT_TRUE(InitQuietly());
    EXPECT_EQ(input->GetMouseCount(), 1);
    EXPECT_EQ(input->GetMouse(0)->x, 0);
    EXPECT_EQ(input->GetMouse(1), nullptr);
    EXPECT_EQ(kit->inits, 2);

    // The kit is destroyed together with the manager, so its quits are counted in a local variable
    // that can still be read afterwards.
    int quits = 0;
    kit->quitsSeenOutside = &quits;
    input.reset();
    EXPECT_EQ(quits, 1);
}
} // namespace

namespace
{
// A mouse kit and a second source of controllers (gamepads, say) side by side.
class InputManagerWithTwoSources : public InputManagerWithFakeKit
{
protected:
    // The base fixture has already created the manager with its mouse kit, so this source comes
    // second and its devices are numbered after the mice.
    InputManagerWithTwoSources()
    {
        auto owned = std::make_unique<FakeMouseKit>(std::vector<std::string>{"Pad"});
        pads = owned.get();
        input->AddSource(std::move(owned));
    }

    std::string UpdateOutput()
    {
        testing::internal::CaptureStdout();
        input->Update();
        return testing::internal::GetCapturedStdout();
    }

    FakeMouseKit* pads;
};
} // namespace

TEST_F(InputManagerWithTwoSources, ListsTheMiceFirstAndTheOtherControllersAfterThem)
{
    testing::internal::CaptureStdout();
    ASSERT_TRUE(input->Init());
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Mouse Devices: \n0: Left hand\n1: Right hand\n2: Pad\n");
    // Both sources call their first device 0. The pad's becomes controller 2 because two mice come
    // before it, and the press on the kit's 0 must not mix with it.
    pads->Queue(MouseEventKind::RelativeMotion, 0, 0, 4);
    kit->Queue(MouseEventKind::Button, 0, 0, 1);
    input->Update();
    EXPECT_EQ(input->GetMouse(2)->x, 4);
    EXPECT_TRUE(input->GetMouse(0)->left);
    EXPECT_EQ(input->GetMouse(0)->x, 0);
}

TEST_F(InputManagerWithTwoSources, EitherSourceAloneIsEnough)
{
    kit->names.clear();
    EXPECT_TRUE(InitQuietly());
    // Without mice the pad moves up to number 0; numbers are dealt out afresh at each Init.
    EXPECT_EQ(input->GetMouse(0)->name, "Pad");
    pads->names.clear();
    EXPECT_FALSE(InitQuietly());
    EXPECT_EQ(input->GetMouseCount(), 0);
}

TEST_F(InputManagerWithTwoSources, ArrivalsTakeTheNextNumberAndNumbersAreNeverReused)
{
    ASSERT_TRUE(InitQuietly());
    // Plug returns the number the source itself uses, which is what Queue expects; the manager's
    // number for the same pad is 3.
    const int secondPad = pads->Plug("Second pad");
    EXPECT_EQ(UpdateOutput(), "Connected: 3: Second pad\n");
    ASSERT_EQ(input->GetMouseCount(), 4);
    EXPECT_EQ(input->GetMouse(3)->name, "Second pad");

    // A mouse unplugged keeps its number; the next arrival gets a new one.
    kit->Queue(MouseEventKind::Disconnect, 1);
    const int thirdMouse = kit->Plug("Friend's mouse");
    kit->Queue(MouseEventKind::RelativeMotion, thirdMouse, 0, -6);
    pads->Queue(MouseEventKind::RelativeMotion, secondPad, 1, 2);
    // The unplugging in the same update prints nothing; only arrivals are announced.
    EXPECT_EQ(UpdateOutput(), "Connected: 4: Friend's mouse\n");
    EXPECT_FALSE(input->GetMouse(1)->connected);
    EXPECT_EQ(input->GetMouse(4)->x, -6) << "events in the same update as the arrival count";
    EXPECT_EQ(input->GetMouse(3)->y, 2);

    // A source that says twice that the same device arrived still makes one controller.
    kit->Queue(MouseEventKind::Connect, thirdMouse);
    EXPECT_EQ(UpdateOutput(), "");
    EXPECT_EQ(input->GetMouseCount(), 5);
}

TEST_F(InputManagerWithTwoSources, MiddlePressesAreTakenOncePerControllerUntilTakenAgain)
{
    ASSERT_TRUE(InitQuietly());
    // Two presses before the list is taken make one entry, so mouse 1 appears once in the result.
    kit->Queue(MouseEventKind::Button, 1, 2, 1);
    kit->Queue(MouseEventKind::Button, 1, 2, 0);
    kit->Queue(MouseEventKind::Button, 1, 2, 1);
    kit->Queue(MouseEventKind::Button, 0, 2, 0); // a release alone is no press
    kit->Queue(MouseEventKind::Button, 0, 3, 1); // nor is a side button
    pads->Queue(MouseEventKind::Button, 0, 2, 1);
    input->Update();
    EXPECT_EQ(input->TakeMiddlePresses(), (std::vector<int>{1, 2}));
    // Mouse 1 still holds its middle button at this point, so a button that merely stays down is
    // not reported again.
    EXPECT_TRUE(input->TakeMiddlePresses().empty()) << "each press is taken once";
    // Pressed while unplugged, nothing arrives.
    kit->Queue(MouseEventKind::Disconnect, 0);
    kit->Queue(MouseEventKind::Button, 0, 2, 1);
    input->Update();
    EXPECT_TRUE(input->TakeMiddlePresses().empty());
}

TEST_F(InputManagerWithFakeKit, SensitivityScalesMotionAndCarriesTheFractions)
{
    DeviceSensitivity sensitivity;
    sensitivity.Set("Left hand", 0.25);
    sensitivity.Set("Righthand", 3.0); // spaces in the name do not matter
    input->SetSensitivity(sensitivity);
    ASSERT_TRUE(InitQuietly());
    MouseState& slow = *input->GetMouse(0);
    MouseState& fast = *input->GetMouse(1);

    struct Step
    {
        int counts;
        int slowX; // where the scaled-down mouse stands after the step
    };
    // Four slow counts make one; going back uses up what was carried first.
    const Step steps[] = {{1, 0}, {1, 0}, {1, 0}, {1, 1}, {2, 1}, {-1, 1}, {-2, 1}, {-3, 0}};
    // At a factor of 0.25 the step of 2 brings 0.5, which is carried, and x stays 1. Then -1
    // leaves 0.25 and -2 leaves -0.25, neither a whole count, so x still does not move. The final
    // -3 brings the carry to -1, and x drops to 0.
    for (const Step& step : steps)
    {
        kit->Queue(MouseEventKind::RelativeMotion, 0, 0, step.counts);
        kit->Queue(MouseEventKind::RelativeMotion, 1, 0, step.counts);
        input->Update();
        EXPECT_EQ(slow.x, step.slowX) << "after " << step.counts;
    }
    EXPECT_EQ(fast.x, 3 * (1 + 1 + 1 + 1 + 2 - 1 - 2 - 3));

    // A movement of less than a count is no event: the previous fields stay as they were.
    kit->Queue(MouseEventKind::Button, 0, 0, 1);
    kit->Queue(MouseEventKind::RelativeMotion, 0, 1, 1);
    input->Update();
    EXPECT_EQ(slow.y, 0);
    EXPECT_TRUE(slow.left);
    // Had the quarter of a count on the vertical axis been treated as an event, the pressed button
    // would have been copied and this would be true.
    EXPECT_FALSE(slow.previousLeft);
}

TEST_F(InputManagerWithFakeKit, SensitivityKeepsHugeMovementsInRange)
{
    DeviceSensitivity sensitivity;
    sensitivity.Set("Left hand", 100.0);
    input->SetSensitivity(sensitivity);
    ASSERT_TRUE(InitQuietly());
    kit->Queue(MouseEventKind::RelativeMotion, 0, 0, INT_MAX);
    input->Update();
    // A scaled movement too large for an int is limited to INT_MAX, since converting such a value
    // directly is undefined. This differs from the running sum, which wraps.
    EXPECT_EQ(input->GetMouse(0)->x, INT_MAX);
}

TEST(DeviceSensitivity, ReadsFactorsByNameAndRefusesNonsense)
{
    IniFile file;
    std::istringstream text("[Sensitivity]\n"
                            "Razer DeathAdder = 0.05\n"
                            "Office Mouse = 2\n"
                            "Zero Mouse = 0\n"
                            "Backwards Mouse = -1\n"
                            "Wild Mouse = 1000\n"
                            "Word Mouse = fast\n"
                            "Odd\tMouse\rName = fast\n"
                            "[Gamepads]\nSpeed = 3\n");
    file.Read(text);
    testing::internal::CaptureStdout();
    const DeviceSensitivity sensitivity = DeviceSensitivity::Read(file);
    const std::string said = testing::internal::GetCapturedStdout();
    // The expected value is a float literal because the factor has been through float precision;
    // the double 0.05 differs by more than this comparison allows.
    EXPECT_DOUBLE_EQ(sensitivity.For("Razer DeathAdder"), 0.05f);
    EXPECT_DOUBLE_EQ(sensitivity.For("Office Mouse"), 2.0);
    EXPECT_DOUBLE_EQ(sensitivity.For("Unlisted Mouse"), 1.0);
    EXPECT_DOUBLE_EQ(sensitivity.For("Speed"), 1.0) << "another section's keys are no devices";
    // The keys are spelt without spaces here because that is how the messages show them; the
    // lookup ignores spaces anyway. A refused factor counts as 1, and 1000 shows that there is an
    // upper limit as well.
    for (const char* refused : {"ZeroMouse", "BackwardsMouse", "WildMouse", "WordMouse"})
    {
        EXPECT_DOUBLE_EQ(sensitivity.For(refused), 1.0) << refused;
        EXPECT_NE(said.find(std::string("\"") + refused + "\" must be a number above 0"),
                  std::string::npos)
            << said;
    }
    // A name is shown on its one line whatever bytes it holds.
    EXPECT_NE(said.find("\"Odd\\tMouse\\rName\" must be a number above 0"), std::string::npos)
        << said;
    // One line for each of the five refused entries. The tab and carriage return in the last name
    // are written as escapes, so they cannot break up its line.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 5) << said;
}
