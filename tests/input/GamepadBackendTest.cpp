// Gamepads as mice: what the sticks, buttons and trigger of a virtual pad turn into, pads
// coming and going, the speed setting and the device check.
#include "input/gamepads/GamepadBackend.h"

#include "support/VirtualPad.h"

#include <SDL.h>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace
{
// Time is under the test's control: the backend reads its clock from the fixture, so only Frame
// moves it. Pads plugged in before Start belong to the initial count, and later ones have to show
// up as arrivals in a Frame.
class GamepadBackendTest : public ::testing::Test
{
protected:
    // Starts the backend on the pads plugged in so far.
    void Start(float speed = 1.0f)
    {
        // The clock lambda captures the fixture and reads its current time at each call, so a
        // later change to that time is seen without telling the backend.
        backend = std::make_unique<GamepadBackend>(GamepadBackend::Settings{speed},
                                                   [this] { return now; });
        count = backend->Init();
    }

    // The number the backend gave the pad of that name, or none.
    std::optional<int> NumberOf(const std::string& name) const
    {
        // The search runs eight numbers past the initial count, so pads that arrived after Start
        // are found too. Of two pads with the same name, the lower number wins.
        for (int device = 0; device < count + 8; ++device)
        {
            if (backend->DeviceName(device) == name)
            {
                return device;
            }
        }
        return std::nullopt;
    }

    // One game frame: 10 ms pass, then everything the backend reports.
    std::vector<MouseEvent> Frame(double milliseconds = 10.0)
    {
        // The clock has to move before polling, because the distance a stick rolls depends on the
        // time since the last frame. Polling then goes on until the backend has nothing left, so
        // no event leaks into the next frame's result.
        now += milliseconds;
        std::vector<MouseEvent> events;
        MouseEvent event;
        while (backend->Poll(event))
        {
            events.push_back(event);
        }
        return events;
    }

    struct Motion
    {
        int x = 0;
        int y = 0;
    };
    // The motion of one device in these events.
    static Motion MotionOf(const std::vector<MouseEvent>& events, int device)
    {
        Motion motion;
        for (const MouseEvent& event : events)
        {
            // Other pads on the machine may report as well, so only the given device counts. Item
            // 0 is the horizontal axis and any other item is added to the vertical one.
            if (event.kind == MouseEventKind::RelativeMotion && event.device == device)
            {
                EXPECT_NE(event.value, 0) << "motion events always move";
                (event.item == 0 ? motion.x : motion.y) += event.value;
            }
        }
        return motion;
    }

    // Buttons of every device are kept, in the order reported, so comparing the whole list also
    // catches a stray event from another pad or one too many from this one.
    static std::vector<MouseEvent> ButtonsOf(const std::vector<MouseEvent>& events)
    {
        std::vector<MouseEvent> buttons;
        for (const MouseEvent& event : events)
        {
            if (event.kind == MouseEventKind::Button)
            {
                buttons.push_back(event);
            }
        }
        return buttons;
    }

    double now = 1000.0;
    // Declared after the clock value its lambda reads, so it is destroyed first and never outlives
    // that value.
    std::unique_ptr<GamepadBackend> backend;
    int count = 0;
};

// Counts the left stick gives in one ordinary frame at this deflection (before rounding).
double CountsPerFrame(double reach, float speed)
{
    // Rescales the reach so that the edge of the dead zone gives 0 and full deflection gives 1;
    // motion therefore starts gently instead of with a jump. With a dead zone of 0.2, a reach of
    // 0.55 becomes 0.35 / 0.8 = 0.4375, and at 4 counts a frame that is 1.75.
    const double beyond = (reach - GamepadBackend::DeadZone) / (1.0 - GamepadBackend::DeadZone);
    return GamepadBackend::FullDeflectionCountsPerMs * 10.0 * speed * beyond;
}

TEST_F(GamepadBackendTest, APadPresentAtStartIsNumberedAndNamedWithoutArrivingAgain)
{
    VirtualPad pad("Present pad");
    ASSERT_TRUE(pad.Ready()) << SDL_GetError();
    Start();
    ASSERT_GE(count, 1);
    ASSERT_TRUE(NumberOf("Present pad"));
    // Numbers run from 0 to count - 1 after Init, so count itself is the first number that has no
    // pad.
    EXPECT_EQ(backend->DeviceName(count), MouseBackend::UnnamedDevice);
    for (int frame = 0; frame < 3; ++frame)
    {
        EXPECT_TRUE(Frame().empty()) << "a pad at rest reports nothing, and is no arrival";
    }
}

TEST_F(GamepadBackendTest, ARestingLeftStickAndTheDeadZoneMoveNothing)
{
    VirtualPad pad;
    Start();
    const int device = NumberOf(pad.Name()).value();
    struct Case
    {
        double x, y;
    };
    // The dead zone is measured on the length of the deflection: the two diagonal cases reach
    // about 0.18 and 0.19, just short of it.
    for (const Case& c :
         {Case{0.0, 0.0}, Case{0.19, 0.0}, Case{0.0, -0.19}, Case{0.13, 0.13}, Case{-0.14, 0.13}})
    {
        pad.LeftStick(c.x, c.y);
        pad.RightStick(c.x, c.y);
        // Fractions of a count are carried from frame to frame, so a slow drift would not show at
        // once. Over 50 frames even 0.02 of a count a frame adds up to a visible one.
        for (int frame = 0; frame < 50; ++frame)
        {
            const Motion motion = MotionOf(Frame(), device);
            ASSERT_EQ(motion.x, 0) << c.x << ", " << c.y;
            ASSERT_EQ(motion.y, 0) << c.x << ", " << c.y;
        }
    }
}

TEST_F(GamepadBackendTest, TheLeftStickRollsInProportionToItsReachBeyondTheDeadZone)
{
    VirtualPad pad;
    struct Case
    {
        double x, y;
        float speed;
        int frames;
    };
    // Most of these move a fraction of a count each frame: only the carried fractions add
    // up to the whole distance.
    const Case cases[] = {
        {1.0, 0.0, 0.35f, 12},    // 1.4 a frame
        {0.0, -1.0, 1.0f, 25},    // 4 a frame, upwards
        {0.55, 0.0, 1.0f, 10},    // 1.75 a frame
        {-0.25, 0.0, 1.0f, 22},   // 0.25 a frame, just beyond the dead zone
        {0.707, 0.707, 0.35f, 12} // 0.99 a frame on each axis
    };
    for (const Case& c : cases)
    {
        // A new backend for each case starts with its own speed and without fractions carried over
        // from the case before.
        Start(c.speed);
        const int device = NumberOf(pad.Name()).value();
        pad.LeftStick(c.x, c.y);
        Motion total;
        for (int frame = 0; frame < c.frames; ++frame)
        {
            const Motion motion = MotionOf(Frame(), device);
            total.x += motion.x;
            total.y += motion.y;
        }
        // The distance follows the length of the deflection and is then split along its direction,
        // so a diagonal is no faster than a straight push. Truncation towards zero matches the
        // fraction still being carried: 12 frames of 1.4 make 16.8, of which 16 have been
        // reported, and 22 frames of -0.25 make -5.5, of which -5 have.
        const double reach = std::hypot(c.x, c.y);
        const double counts = CountsPerFrame(reach, c.speed) * c.frames;
        const auto expected = [&](double along)
        { return static_cast<int>(std::trunc(counts * along / reach)); };
        EXPECT_EQ(total.x, expected(c.x)) << c.x << ", " << c.y << " at " << c.speed;
        EXPECT_EQ(total.y, expected(c.y)) << c.x << ", " << c.y << " at " << c.speed;
        pad.LeftStick(0.0, 0.0);
        // The next Start constructs its backend before the old one is destroyed, so the old one is
        // shut down here first.
        backend->Quit();
    }
}

TEST_F(GamepadBackendTest, OneFrameOfTheLeftStickNeverReachesTheFiringThreshold)
{
    VirtualPad pad;
    // At this speed an ordinary frame would give 4 * 50 = 200 counts if nothing limited it, so the
    // test passes only if the backend caps the motion of a single frame.
    Start(50.0f);
    const int device = NumberOf(pad.Name()).value();
    for (double pause : {10.0, 30.0, 99.0, 5000.0})
    {
        for (auto [x, y] : {std::pair{1.0, 0.0}, {-0.707, 0.707}, {0.0, -1.0}})
        {
            pad.LeftStick(x, y);
            const Motion motion = MotionOf(Frame(pause), device);
            // The limit applies to both axes together, since a diagonal could stay below it on
            // each axis and still exceed it in length.
            const double length = std::hypot(motion.x, motion.y);
            EXPECT_GT(length, 0.0) << x << ", " << y << " after " << pause << " ms";
            EXPECT_LT(length, 30.0) << x << ", " << y << " after " << pause << " ms";
        }
    }
}

TEST_F(GamepadBackendTest, TheFirstFrameAndOneAfterALongPauseRollAsFarAsAnOrdinaryFrame)
{
    VirtualPad pad;
    // The stick is out before the backend starts, so the very first frame already has motion to
    // report although no earlier frame exists to measure time from.
    pad.LeftStick(1.0, 0.0);
    Start();
    const int device = NumberOf(pad.Name()).value();
    const int first = MotionOf(Frame(), device).x;
    const int ordinary = MotionOf(Frame(), device).x;
    EXPECT_EQ(ordinary, std::lround(CountsPerFrame(1.0, 1.0f)));
    EXPECT_EQ(first, ordinary);
    EXPECT_EQ(MotionOf(Frame(2000.0), device).x, ordinary) << "after a pause";
    // Elapsed time does count for moderately long frames: 20 ms roll 8 counts where 10 ms roll 4.
    // Only a long gap such as the 2000 ms above is treated as one ordinary frame.
    EXPECT_EQ(MotionOf(Frame(20.0), device).x, 2 * ordinary) << "a frame twice as long";
}

TEST_F(GamepadBackendTest, SouthIsTheLeftButtonEastOrTheTriggerTheRightAndStartTheMiddle)
{
    VirtualPad pad;
    Start();
    const int device = NumberOf(pad.Name()).value();
    struct Step
    {
        const char* what;
        std::function<void()> act;
        std::vector<MouseEvent> expected;
    };
    const auto button = [device](int item, int value) {
        return MouseEvent{MouseEventKind::Button, device, item, value};
    };
    // The steps build on each other, as the pad keeps its state between them. East and the trigger
    // share button 1, which goes down with the first of them and up only when both are let go;
    // releasing east while the trigger is at 0.8 therefore reports nothing.
    const Step steps[] = {
        {"press south", [&] { pad.Press(SDL_CONTROLLER_BUTTON_A); }, {button(0, 1)}},
        {"hold south", [] {}, {}},
        {"release south", [&] { pad.Release(SDL_CONTROLLER_BUTTON_A); }, {button(0, 0)}},
        {"press east", [&] { pad.Press(SDL_CONTROLLER_BUTTON_B); }, {button(1, 1)}},
        {"pull the trigger too", [&] { pad.RightTrigger(0.8); }, {}},
        {"release east", [&] { pad.Release(SDL_CONTROLLER_BUTTON_B); }, {}},
        {"let the trigger go", [&] { pad.RightTrigger(0.0); }, {button(1, 0)}},
        {"trigger short of half way", [&] { pad.RightTrigger(0.4); }, {}},
        {"trigger beyond half way", [&] { pad.RightTrigger(0.6); }, {button(1, 1)}},
        {"press east too", [&] { pad.Press(SDL_CONTROLLER_BUTTON_B); }, {}},
        {"let the trigger go", [&] { pad.RightTrigger(0.0); }, {}},
        {"press south as well", [&] { pad.Press(SDL_CONTROLLER_BUTTON_A); }, {button(0, 1)}},
        {"release both",
         [&]
         {
             pad.Release(SDL_CONTROLLER_BUTTON_A);
             pad.Release(SDL_CONTROLLER_BUTTON_B);
         },
         {button(0, 0), button(1, 0)}},
        {"the other buttons",
         [&]
         {
             // These three stay held for the remaining steps, so the start button is also checked
             // with them down.
             pad.Press(SDL_CONTROLLER_BUTTON_X);
             pad.Press(SDL_CONTROLLER_BUTTON_Y);
             pad.Press(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
         },
         {}},
        {"press start", [&] { pad.Press(SDL_CONTROLLER_BUTTON_START); }, {button(2, 1)}},
        {"hold start", [] {}, {}},
        {"release start", [&] { pad.Release(SDL_CONTROLLER_BUTTON_START); }, {button(2, 0)}},
    };
    for (const Step& step : steps)
    {
        step.act();
        EXPECT_EQ(ButtonsOf(Frame()), step.expected) << step.what;
    }
}

TEST_F(GamepadBackendTest, AQuickPushOfTheRightStickIsOneFlickInItsDirection)
{
    VirtualPad pad;
    Start();
    const int device = NumberOf(pad.Name()).value();
    struct Step
    {
        const char* what;
        double x, y;
        int frames; // of 10 ms each, with the stick held there
        bool flick;
    };
    // Each step begins where the last one left the stick. After a flick the stick must come back
    // to rest before it can flick again; half way back is not enough. Four frames at a reach of
    // 0.42 on the way out still count as a quick push, whereas ten frames at 0.5 make it too slow.
    const Step steps[] = {
        {"at rest", 0.0, 0.0, 3, false},
        {"pushed right at once", 1.0, 0.0, 1, true},
        {"held out", 1.0, 0.0, 20, false},
        {"eased back half way", 0.5, 0.0, 2, false},
        {"out again without resting", 1.0, 0.0, 1, false},
        {"back at rest", 0.0, 0.0, 1, false},
        {"up and left within a few frames", -0.3, -0.3, 4, false},
        {"there", -0.6, -0.8, 1, true},
        {"back at rest", 0.0, 0.0, 1, false},
        {"half out", 0.0, 0.5, 10, false},
        {"all the way, slowly", 0.0, 1.0, 3, false},
        {"back at rest", 0.0, 0.0, 1, false},
        {"down at once", 0.0, 1.0, 1, true},
    };
    for (const Step& step : steps)
    {
        pad.RightStick(step.x, step.y);
        for (int frame = 0; frame < step.frames; ++frame)
        {
            const Motion motion = MotionOf(Frame(), device);
            const double length = std::hypot(motion.x, motion.y);
            // A flick is reported whole in the frame where the stick gets there. Every other frame
            // must be still, since a second burst would be a second shot.
            if (!step.flick || frame > 0)
            {
                EXPECT_EQ(length, 0.0) << step.what << ", frame " << frame;
                continue;
            }
            const double reach = std::hypot(step.x, step.y);
            EXPECT_GE(length, 1.5 * 30.0) << step.what << ": clearly beyond the threshold";
            // Directions are compared as unit vectors. Whole counts cannot hit a direction
            // exactly: half a count in 45 is an error of about 0.011, which the tolerance covers.
            EXPECT_NEAR(motion.x / length, step.x / reach, 0.02) << step.what;
            EXPECT_NEAR(motion.y / length, step.y / reach, 0.02) << step.what;
        }
    }
}

TEST_F(GamepadBackendTest, PadsPluggedInLaterArriveWithNumbersNeverGivenBefore)
{
    Start();
    const int first = count;
    auto pad = std::make_unique<VirtualPad>("Late pad");
    ASSERT_TRUE(pad->Ready());
    pad->LeftStick(1.0, 0.0);
    const std::vector<MouseEvent> arrival = Frame();
    ASSERT_FALSE(arrival.empty());
    // The arrival has to precede the pad's own events, because InputManager ignores motion from a
    // device it does not know yet.
    EXPECT_EQ(arrival.front(), (MouseEvent{MouseEventKind::Connect, first, 0, 0}));
    EXPECT_EQ(backend->DeviceName(first), "Late pad");
    EXPECT_GT(MotionOf(arrival, first).x, 0) << "it steers from its first frame";

    // The stick is still fully out when the plug is pulled, so the single Disconnect expected next
    // also shows that no last motion is sent.
    pad->Unplug();
    EXPECT_EQ(Frame(), (std::vector<MouseEvent>{{MouseEventKind::Disconnect, first, 0, 0}}));
    for (int frame = 0; frame < 5; ++frame)
    {
        EXPECT_TRUE(Frame().empty()) << "silence after the plug is pulled";
    }
    pad.reset();

    VirtualPad next("Next pad");
    next.Press(SDL_CONTROLLER_BUTTON_A);
    const std::vector<MouseEvent> second = Frame();
    ASSERT_FALSE(second.empty());
    // The first late pad is gone by now, yet its number is not handed out again; otherwise a new
    // pad could be taken for the old one.
    EXPECT_EQ(second.front(), (MouseEvent{MouseEventKind::Connect, first + 1, 0, 0}));
    EXPECT_EQ(ButtonsOf(second),
              (std::vector<MouseEvent>{{MouseEventKind::Button, first + 1, 0, 1}}));
    EXPECT_EQ(backend->DeviceName(first + 1), "Next pad");
}

TEST_F(GamepadBackendTest, TheSpeedSettingIsAPositiveNumberOrTheGamesPace)
{
    struct Case
    {
        const char* file;
        float speed;
    };
    for (const Case& c :
         {Case{"[Gamepads]\nSpeed = 2.5\n", 2.5f}, Case{"[Gamepads]\nSpeed=0.5", 0.5f},
          Case{"[Gamepads]\nSpeed = 0\n", 1.0f}, Case{"[Gamepads]\nSpeed = -2\n", 1.0f},
          Case{"[Gamepads]\nSpeed = fast\n", 1.0f}, Case{"[Gamepads]\n", 1.0f},
          Case{"[Sensitivity]\nSpeed = 3\n", 1.0f}, Case{"", 1.0f}})
    {
        std::istringstream text(c.file);
        IniFile file;
        file.Read(text);
        // An exact comparison works here because 2.5, 0.5 and 1 have exact float values.
        EXPECT_EQ(GamepadBackend::ReadSettings(file).speed, c.speed) << c.file;
    }
}

TEST_F(GamepadBackendTest, TheDeviceCheckTellsPadsFromJoysticksWithoutALayoutAndHowToMapThem)
{
    VirtualPad pad("Surveyed pad");
    VirtualPad stick("Unmapped stick", VirtualPad::Layout::Unknown);
    ASSERT_TRUE(stick.Ready());
    const auto find = [](const DeviceSurvey& survey, const std::string& name)
    {
        // The device is returned as a copy, since the survey passed in may be a temporary that is
        // gone by the time the result is read, as in the last lookup of this test.
        const auto at = std::find_if(survey.devices.begin(), survey.devices.end(),
                                     [&](const SurveyedDevice& d) { return d.name == name; });
        return at != survey.devices.end() ? std::optional(*at) : std::nullopt;
    };
    const DeviceSurvey survey = GamepadBackend::Survey();
    EXPECT_EQ(survey.backend, "gamepads");
    const std::optional<SurveyedDevice> surveyedPad = find(survey, "Surveyed pad");
    ASSERT_TRUE(surveyedPad);
    EXPECT_TRUE(surveyedPad->readable);
    EXPECT_EQ(surveyedPad->fix, "");
    const std::optional<SurveyedDevice> unmapped = find(survey, "Unmapped stick");
    ASSERT_TRUE(unmapped);
    EXPECT_FALSE(unmapped->readable);

    // The fix names the joystick's GUID: a mapping that begins with it makes it a pad.
    const std::string& fix = unmapped->fix;
    ASSERT_NE(fix.find("SDL_GAMECONTROLLERCONFIG"), std::string::npos) << fix;
    // The GUID is taken to start at the first lowercase hex digit after the word, so text between
    // the two must contain no digit and no letter from a to f. If the word is absent, both
    // searches end in npos and the assertion below stops the test.
    const std::size_t guid = fix.find_first_of("0123456789abcdef", fix.find("GUID"));
    ASSERT_NE(guid, std::string::npos) << fix;
    // SDL writes a joystick GUID as 32 hex digits, and a mapping string consists of that GUID, a
    // name and the bindings, separated by commas.
    const std::string mapping =
        fix.substr(guid, 32) + ",Unmapped stick,a:b0,b:b1,leftx:a0,lefty:a1";
    // SDL returns 1 for a new mapping, 0 for an updated one and -1 on failure, so anything from 0
    // up is a success.
    ASSERT_GE(SDL_GameControllerAddMapping(mapping.c_str()), 0) << mapping << SDL_GetError();
    const std::optional<SurveyedDevice> mapped = find(GamepadBackend::Survey(), "Unmapped stick");
    ASSERT_TRUE(mapped);
    EXPECT_TRUE(mapped->readable);
}
} // namespace
