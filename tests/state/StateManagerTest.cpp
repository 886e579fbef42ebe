// These tests open a small real window: they run under a virtual X display.
#include "state/StateManager.h"

#include "Core/ContentManager.h"
#include "input/InputManager.h"
#include "support/FakeMouseKit.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Mouse.hpp>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
using Log = std::vector<std::string>;

// Frame times one state was handed, kept outside the state, which is gone after Run.
struct FrameTimes
{
    // Gains one entry for each step, so a frame that takes several steps adds several here but one
    // to `draw`, and a frame without a step adds to `draw` alone.
    std::vector<float> update;
    std::vector<float> draw;
};

// A state that writes down every call the state manager makes, and runs a script
// of its own on each update.
class RecordingState : public BaseState
{
public:
    using Script = std::function<void(RecordingState&, int frame)>;

    // The log and the frame times are kept by reference and by pointer, so both must outlive the
    // state, whose destructor still writes to the log. A null `frameTimes` means that no times are
    // kept.
    RecordingState(std::string stateName, Log& sharedLog, Script onUpdate = {},
                   FrameTimes* frameTimes = nullptr)
        : name(std::move(stateName)), log(sharedLog), script(std::move(onUpdate)), times(frameTimes)
    {
    }
    // Logged apart from Cleanup, so that a test can tell a state that ran and was cleaned up from
    // one that was thrown away before its Init.
    ~RecordingState() override { log.push_back(name + ".destroyed"); }

    void Init() override { log.push_back(name + ".Init"); }
    void Cleanup() override { log.push_back(name + ".Cleanup"); }
    void Update(float frameTime) override
    {
        // Written before the script runs, so anything the script sets off, such as the destruction
        // of a replaced request, comes after this entry in the log.
        log.push_back(name + ".Update");
        if (times)
        {
            times->update.push_back(frameTime);
        }
        // An empty std::function counts as false here; calling one would throw
        // std::bad_function_call.
        if (script)
        {
            // The script gets the number of updates that came before this one: 0 in the first
            // update, 1 in the second. It counts steps, not drawn frames.
            script(*this, frames);
        }
        ++frames;
    }
    void Draw(float frameTime) override
    {
        log.push_back(name + ".Draw");
        if (times)
        {
            times->draw.push_back(frameTime);
        }
        // The state presents its own picture. SFML applies the window's frame rate limit inside
        // display(), so this call may wait.
        window->clear();
        window->display();
    }

    void HandleEvent(const sf::Event& event) override
    {
        // The event's data is a union, so the key code is read only once the type says that it
        // holds a key.
        if (event.type == sf::Event::KeyPressed && event.key.code == sf::Keyboard::Escape)
        {
            log.push_back(name + ".Escape");
        }
    }
    bool OwnsEscape() const override { return ownsEscape; }

    StateManager& Manager() { return *stateManager; }
    sf::RenderWindow& Window() { return *window; }

    std::string name;
    Log& log;
    Script script;
    FrameTimes* times;
    int frames = 0;
    bool ownsEscape = false;
};

// The four false values are the modifiers Alt, Control, Shift and System: the key is pressed or
// released on its own.
sf::Event KeyEvent(sf::Event::EventType type, sf::Keyboard::Key key)
{
    sf::Event event;
    event.type = type;
    event.key = sf::Event::KeyEvent{key, false, false, false, false};
    return event;
}

// Sets the type alone and leaves the rest of the event without a value, so it suits tests in which
// the type decides the outcome.
sf::Event PlainEvent(sf::Event::EventType type)
{
    sf::Event event;
    event.type = type;
    return event;
}

// Members are built from top to bottom and destroyed in reverse. The manager is made from the
// window, the content and the input, so it must stay below them.
class StateManagerWindow : public ::testing::Test
{
protected:
    StateManagerWindow() : window(sf::VideoMode(320, 180), "Tinkerfell", sf::Style::None)
    {
        window.setFramerateLimit(100);
    }

    sf::RenderWindow window;
    ContentManager content;
    // The fake kit offers a single device named "mouse", so the tests don't depend on the mice of
    // the machine they run on.
    InputManager input{std::make_unique<FakeMouseKit>(std::vector<std::string>{"mouse"})};
    // Outlives the manager: a state still running when the test ends writes its
    // clean-up into the log as the manager goes.
    Log log;
    StateManager manager{window, content, input};
};

TEST_F(StateManagerWindow, WithNothingToRunTheWindowClosesAtOnce)
{
    // Run has to return by itself here: no state exists that could close the window.
    manager.Run();
    EXPECT_FALSE(window.isOpen());
}

TEST_F(StateManagerWindow, SuccessorInitialisesBeforeItsPredecessorCleansUp)
{
    manager.RequestState(std::make_unique<RecordingState>(
        "menu", log,
        [&](RecordingState& s, int frame)
        {
            // This is the menu's second update. The request doesn't cut the frame short: the log
            // below still has the menu's Draw before the match's Init.
            if (frame == 1)
            {
                // The match closes the window in its first update, yet that frame is still drawn
                // before Cleanup and destruction.
                s.Manager().RequestState(std::make_unique<RecordingState>(
                    "match", log, [](RecordingState& m, int) { m.Window().close(); }));
            }
        }));
    manager.Run();

    const Log expected = {"menu.Init",    "menu.Update", "menu.Draw",     "menu.Update",
                          "menu.Draw",    "match.Init",  "menu.Cleanup",  "menu.destroyed",
                          "match.Update", "match.Draw",  "match.Cleanup", "match.destroyed"};
    EXPECT_EQ(log, expected);
    // Run leaves no state behind, so nothing is written to the log after the comparison above.
    EXPECT_EQ(manager.GetCurrentState(), nullptr);
}

TEST_F(StateManagerWindow, EachNewStateIsReportedShownOnceAfterItsFirstDraw)
{
    // The callback writes to the same log as the states, which fixes its place between the calls:
    // after the first Draw, before the next Update.
    manager.OnStateShown([&] { log.push_back("shown"); });
    manager.RequestState(std::make_unique<RecordingState>(
        "menu", log,
        [&](RecordingState& s, int frame)
        {
            if (frame == 1)
            {
                s.Manager().RequestState(
                    std::make_unique<RecordingState>("match", log,
                                                     [](RecordingState& m, int matchFrame)
                                                     {
                                                         // The match runs for two frames, so a second report
                                                         // for the same state would show up in the log after
                                                         // its second Draw.
                                                         if (matchFrame == 1)
                                                         {
                                                             m.Window().close();
                                                         }
                                                     }));
            }
        }));
    manager.Run();

    const Log expected = {"menu.Init",      "menu.Update",  "menu.Draw",     "shown",
                          "menu.Update",    "menu.Draw",    "match.Init",    "menu.Cleanup",
                          "menu.destroyed", "match.Update", "match.Draw",    "shown",
                          "match.Update",   "match.Draw",   "match.Cleanup", "match.destroyed"};
    EXPECT_EQ(log, expected);
}

TEST_F(StateManagerWindow, ReplacedRequestIsDiscardedUnseen)
{
    manager.RequestState(std::make_unique<RecordingState>(
        "menu", log,
        [&](RecordingState& s, int)
        {
            // Both requests come from one update. The second call destroys the first state on the
            // spot, which is why "first.destroyed" stands before "menu.Draw", with neither Init
            // nor Cleanup for it.
            s.Manager().RequestState(std::make_unique<RecordingState>("first", log));
            s.Manager().RequestState(std::make_unique<RecordingState>(
                "second", log, [](RecordingState& m, int) { m.Window().close(); }));
        }));
    manager.Run();

    const Log expected = {"menu.Init",   "menu.Update",    "first.destroyed", "menu.Draw",
                          "second.Init", "menu.Cleanup",   "menu.destroyed",  "second.Update",
                          "second.Draw", "second.Cleanup", "second.destroyed"};
    EXPECT_EQ(log, expected);
}

// A clock the test moves: sleeping until a moment jumps there.
struct TestTiming
{
    // Both functions hold a pointer to this object, so it must still exist, at the same address,
    // whenever the manager calls them.
    FramePacer::Timing Timing()
    {
        return {[this] { return now; }, [this](FramePacer::Time moment) { now = moment; }};
    }
    FramePacer::Time now = std::chrono::seconds(1);
};

TEST_F(StateManagerWindow, UpdatesAreStepsOfTheRulesAndDrawsGetTheFrameTime)
{
    FrameTimes times;
    TestTiming clock;
    auto closeInFifthStep = [](RecordingState& s, int frame)
    {
        // Counting starts at 0, so 4 is the fifth update.
        if (frame == 4)
        {
            s.Window().close();
        }
    };
    // At 100 frames a second a frame lasts 10 ms. The clock moves only when the manager sleeps, so
    // the measured times come out exact and can be compared without a tolerance.
    manager.SetFrameLimit(100, clock.Timing());
    manager.RequestState(std::make_unique<RecordingState>("menu", log, closeInFifthStep, &times));
    manager.Run();

    // The first frame comes right after the switch and takes a step at once; frames at the
    // limit take one step each.
    EXPECT_EQ(times.update, std::vector<float>(5, StepClock::StepLength));
    // The first frame has no earlier one to measure from and is drawn with 0, although its update
    // got a full step. The four frames after it last 10 ms each.
    EXPECT_EQ(times.draw, (std::vector<float>{0.0f, 10.0f, 10.0f, 10.0f, 10.0f}));
}

TEST_F(StateManagerWindow, AFixedFrameTimeIsHandedToEveryFrame)
{
    FrameTimes times;
    auto closeInThirdFrame = [](RecordingState& s, int frame)
    {
        if (frame == 2)
        {
            s.Window().close();
        }
    };
    manager.RequestState(std::make_unique<RecordingState>("menu", log, closeInThirdFrame, &times));
    manager.SetFixedFrameTime(10.0f);
    manager.Run();

    // The first frame gets 10 as well, where the measured time in the test above gave its Draw 0.
    EXPECT_EQ(times.update, (std::vector<float>{10.0f, 10.0f, 10.0f}));
    EXPECT_EQ(times.draw, times.update);
}

// A frame waits for its start before the state reads its controllers: the frame shows
// what the players did until then. Neither the first frame nor the window's closing waits. At
// 60 frames a second some frames take two steps.
TEST_F(StateManagerWindow, EachFrameWaitsForItsStartBeforeItUpdates)
{
    using namespace std::chrono_literals;
    struct LimitCase
    {
        // 0 stands for no limit: the last case expects no wait at all.
        unsigned framesPerSecond;
        FramePacer::Time work; // of each step
        Log expected;          // between Init and Cleanup
    };
    // The clock starts at 1 s, counted in nanoseconds. At 100 frames a second the waits end 10 ms
    // apart, and the 4 ms of work don't shift them. At 60 the frame length is cut to 16666666 ns;
    // the second frame gets two steps because its 16.67 ms add to time left from the first.
    // Without a limit the 10 ms of work alone make one step due in each frame.
    const std::vector<LimitCase> cases = {
        {100,
         4ms,
         {"menu.Update", "menu.Draw", "wait until 1010000000", "menu.Update", "menu.Draw",
          "wait until 1020000000", "menu.Update", "menu.Draw"}},
        {60,
         4ms,
         {"menu.Update", "menu.Draw", "wait until 1016666666", "menu.Update", "menu.Update",
          "menu.Draw"}},
        {0,
         10ms,
         {"menu.Update", "menu.Draw", "menu.Update", "menu.Draw", "menu.Update", "menu.Draw"}},
    };
    for (const LimitCase& c : cases)
    {
        Log frames;
        FramePacer::Time now = 1s;
        // Declared after `frames` and `now`, so the manager is destroyed before the variables its
        // timing functions refer to.
        StateManager paced(window, content, input);
        paced.SetFrameLimit(c.framesPerSecond,
                            {[&] { return now; },
                             [&](FramePacer::Time moment)
                             {
                                 // Waits go into the same log as the state's calls, so the
                                 // comparison checks their order and not just their number.
                                 frames.push_back("wait until " + std::to_string(moment.count()));
                                 now = moment;
                             }});
        // The third step closes the window.
        auto work = [&](RecordingState& s, int step)
        {
            // The work passes on the test's clock during the step, so it is part of the time until
            // the next frame's start.
            now += c.work;
            if (step == 2)
            {
                s.Window().close();
            }
        };
        paced.RequestState(std::make_unique<RecordingState>("menu", frames, work));
        paced.Run();

        Log expected = {"menu.Init"};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        expected.insert(expected.end(), {"menu.Cleanup", "menu.destroyed"});
        EXPECT_EQ(frames, expected) << c.framesPerSecond << " frames a second";
        // Run has left the shared window closed; without a new one the next case would have
        // nothing to run in.
        window.create(sf::VideoMode(320, 180), "Tinkerfell", sf::Style::None);
    }
}

// A state that asks for its successor in a step does not get the frame's later steps: the
// successor takes over at the start of the next one.
TEST_F(StateManagerWindow, StepsPlayFramesOfTheChosenRealTimeAndSwitchAtTheStartOfAStep)
{
    FrameTimes times;
    manager.RequestState(std::make_unique<RecordingState>(
        "menu", log,
        [&](RecordingState& s, int step)
        {
            // The second update is the first step of the 25 ms frame, so the request comes while
            // another step of that frame is still due.
            if (step == 1)
            {
                s.Manager().RequestState(std::make_unique<RecordingState>("match", log));
            }
        },
        &times));
    // The 10 ms frame takes one step. The 25 ms frame takes two: the menu has the first and the
    // match the second, with 5 ms left over. The last 0.5 ms make that 5.5 ms, too little for a
    // step, so the frame is drawn without an update.
    const float chosen[] = {10.0f, 25.0f, 0.5f};
    for (float time : chosen)
    {
        EXPECT_TRUE(manager.Step(time));
    }

    const Log expected = {"menu.Init",  "menu.Update",  "menu.Draw",      "menu.Update",
                          "match.Init", "menu.Cleanup", "menu.destroyed", "match.Update",
                          "match.Draw", "match.Draw"};
    EXPECT_EQ(log, expected);
    // These are the menu's times alone, as the match was made without a place to record its own.
    // The menu updated in two frames but drew one: the match drew the second.
    EXPECT_EQ(times.update, (std::vector<float>{10.0f, 10.0f}));
    EXPECT_EQ(times.draw, (std::vector<float>{10.0f}));
    // The frame time is the real length of the last frame, even though it took no step.
    EXPECT_FLOAT_EQ(manager.GetFrameTime(), 0.5f);
    EXPECT_TRUE(window.isOpen());
}

TEST_F(StateManagerWindow, DrawnFramesTakeTheStepsTheirTimeMakesDueAtTheChosenSpeed)
{
    struct Case
    {
        std::string name;
        unsigned speed;
        std::vector<float> frames;
        // Steps of all the case's frames together. For example, three frames of 33.4 ms make 100.2
        // ms and so 10 steps; at speed 4 each 10 ms frame counts as 40 ms and takes 4.
        std::size_t steps;
    };
    const std::vector<Case> cases = {
        {"30 fps", 1, {33.4f, 33.4f, 33.4f}, 10},
        {"a stall takes ten steps and lets the rest go", 1, {10.0f, 2000.0f, 10.0f}, 12},
        {"paused", 0, {10.0f, 10.0f, 500.0f}, 0},
        {"four times as fast", 4, {10.0f, 10.0f}, 8},
    };
    for (const Case& c : cases)
    {
        Log steps;
        FrameTimes times;
        // A manager for each case, so no speed or left-over time passes from one case to the next.
        StateManager stepped(window, content, input);
        stepped.RequestState(std::make_unique<RecordingState>("menu", steps, nullptr, &times));
        // A state starts at the normal pace: the speed is set once it runs.
        EXPECT_TRUE(stepped.Step(0.0f));
        stepped.SetSpeed(c.speed);
        for (float frame : c.frames)
        {
            EXPECT_TRUE(stepped.Step(frame));
        }
        EXPECT_EQ(times.update.size(), c.steps) << c.name;
        // Drops the draw of the zero-length frame that brought the state in. That frame took no
        // step, so `update` needs no such correction.
        times.draw.erase(times.draw.begin());
        EXPECT_EQ(times.draw, c.frames) << c.name << ": every frame is drawn once";
    }
}

// The steps without drawing are the drawn frames' steps: the same switch at the start of a
// step, and no Draw.
TEST_F(StateManagerWindow, StepsWithoutDrawingSwitchAsDrawnFramesDo)
{
    // Reports false when there is no state, as Step does.
    EXPECT_FALSE(manager.RunSteps(1)) << "nothing to run";
    manager.RequestState(std::make_unique<RecordingState>(
        "menu", log,
        [&](RecordingState& s, int step)
        {
            // The request comes in the first of the three steps, so the menu gets one step and the
            // match the other two.
            if (step == 0)
            {
                s.Manager().RequestState(std::make_unique<RecordingState>("match", log));
            }
        }));
    EXPECT_TRUE(manager.RunSteps(3));

    const Log expected = {"menu.Init",      "menu.Update",  "match.Init",  "menu.Cleanup",
                          "menu.destroyed", "match.Update", "match.Update"};
    EXPECT_EQ(log, expected);
}

// Each step reads the controllers up to its own end: a frame of three steps takes the events
// of each 10 ms in its own step.
TEST_F(StateManagerWindow, EachStepReadsTheControllersUpToItsEnd)
{
    using namespace std::chrono_literals;
    auto fake = std::make_unique<FakeMouseKit>(std::vector<std::string>{"mouse"});
    // Taken before the pointer is moved away. Moving a unique_ptr leaves the object where it is,
    // so the reference stays good for as long as `timedInput` keeps the kit.
    FakeMouseKit& kit = *fake;
    InputManager timedInput(std::move(fake));
    // The script reads mouse 0 through a pointer, so the test must stop here if the input fails to
    // start.
    ASSERT_TRUE(timedInput.Init());
    TestTiming clock;
    StateManager stepped(window, content, timedInput);
    // With a limit of 0 nothing sleeps, and the clock moves only where the test moves it.
    stepped.SetFrameLimit(0, clock.Timing());
    std::vector<int> xAfterSteps;
    stepped.RequestState(std::make_unique<RecordingState>(
        "menu", log,
        [&](RecordingState& s, int)
        {
            // The state reads the input itself in each step; which events it gets depends on the
            // moment up to which the manager lets that step read.
            s.GetInputManager()->Update();
            xAfterSteps.push_back(s.GetInputManager()->GetMouse(0)->x);
        }));
    ASSERT_TRUE(stepped.Step(10.0f));
    // Each event moves x by its own time in ms, so the sum tells which events were read: 5, then 5
    // + 15 = 20, then 20 + 25 = 45. Reading the fourth too would give 80.
    for (int ms : {5, 15, 25, 35})
    {
        kit.QueueAt(clock.now + std::chrono::milliseconds(ms), MouseEventKind::RelativeMotion, 0, 0,
                    ms);
    }
    // Moved after the events are queued, because their times count from the old value. The clock
    // now stands at the end of the 30 ms frame, whose steps end 10, 20 and 30 ms after that old
    // value.
    clock.now += 30ms;
    ASSERT_TRUE(stepped.Step(30.0f));
    EXPECT_EQ(xAfterSteps, (std::vector<int>{0, 5, 20, 45}))
        << "the event after the frame's last step waits";
}

TEST_F(StateManagerWindow, AStepWithoutAStateDoesNothing)
{
    EXPECT_FALSE(manager.Step(10.0f));
    EXPECT_TRUE(window.isOpen()) << "only Run closes the window";
    // The refused step leaves the frame time alone: the 10 ms are not kept.
    EXPECT_FLOAT_EQ(manager.GetFrameTime(), 0.0f);
}

// The match goes back to the start menu through the state the game named at start-up,
// made afresh each time.
TEST_F(StateManagerWindow, TheStartStateIsMadeAfreshOnEveryRequest)
{
    manager.RequestStartState();
    EXPECT_FALSE(manager.HasPendingState()) << "no start state named yet";

    int made = 0;
    manager.SetStartState(
        [&]
        {
            ++made;
            // The running number in the name lets the log tell the two menus apart.
            return std::make_unique<RecordingState>("menu" + std::to_string(made), log);
        });
    manager.RequestStartState();
    EXPECT_TRUE(manager.Step(10.0f));
    // Asked for while the first menu is still running: the request makes a second object rather
    // than using the running one again.
    manager.RequestStartState();
    EXPECT_TRUE(manager.Step(10.0f));

    const Log expected = {"menu1.Init",    "menu1.Update",    "menu1.Draw",   "menu2.Init",
                          "menu1.Cleanup", "menu1.destroyed", "menu2.Update", "menu2.Draw"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(made, 2);
}

TEST_F(StateManagerWindow, EscapeEndsTheRunAfterTheStateIsGone)
{
    // The key arrives while the state's own Update is still running, so the state has to stay
    // alive until that call has returned.
    manager.RequestState(std::make_unique<RecordingState>(
        "menu", log,
        [](RecordingState& s, int)
        { s.Manager().HandleEvent(KeyEvent(sf::Event::KeyPressed, sf::Keyboard::Escape)); }));
    manager.Run();
    EXPECT_FALSE(window.isOpen());
    EXPECT_EQ(log.back(), "menu.destroyed");
}

// A replay's Escape ends the replay, not the game.
TEST_F(StateManagerWindow, AStateThatOwnsEscapeGetsItAndTheGameGoesOn)
{
    auto replay = std::make_unique<RecordingState>("replay", log);
    // Set before the pointer is moved into the manager, while the test still has the state in
    // hand.
    replay->ownsEscape = true;
    manager.RequestState(std::move(replay));
    // The state must be running before it can be asked whether it owns the key.
    EXPECT_TRUE(manager.Step(10.0f));
    manager.HandleEvent(KeyEvent(sf::Event::KeyPressed, sf::Keyboard::Escape));
    EXPECT_TRUE(window.isOpen());
    EXPECT_EQ(log.back(), "replay.Escape");
}

TEST_F(StateManagerWindow, TheSpeedSetsHowManyUpdatesAFrameRuns)
{
    const struct
    {
        unsigned speed;
        int updates; // over two frames
    } cases[] = {{0, 0}, {1, 2}, {4, 8}};
    for (const auto& c : cases)
    {
        log.clear();
        manager.RequestState(std::make_unique<RecordingState>("state", log));
        // This frame brings the new state in at the normal pace. A switch resets the speed, so
        // setting it any earlier would have no effect on the frames counted below.
        EXPECT_TRUE(manager.Step(10.0f));
        manager.SetSpeed(c.speed);
        // Throws away the entries of the switch and of the first frame, so the counts cover just
        // the two frames that follow.
        log.clear();
        EXPECT_TRUE(manager.Step(10.0f));
        EXPECT_TRUE(manager.Step(10.0f));
        EXPECT_EQ(std::count(log.begin(), log.end(), "state.Update"), c.updates) << c.speed;
        // Paused or not, every frame is drawn.
        EXPECT_EQ(std::count(log.begin(), log.end(), "state.Draw"), 2) << c.speed;
    }
}

TEST_F(StateManagerWindow, AFastStateStopsUpdatingOnceItAsksForItsSuccessorWhichStartsAtOne)
{
    manager.RequestState(std::make_unique<RecordingState>(
        "replay", log,
        [&](RecordingState& s, int frame)
        {
            // Update 0 belongs to the first frame, so this is the second of the four steps in the
            // frame at speed 4. The menu takes the other two.
            if (frame == 2)
            {
                s.Manager().RequestState(std::make_unique<RecordingState>("menu", log));
            }
        }));
    EXPECT_TRUE(manager.Step(10.0f));
    // Set once the replay is running, because a state starts at speed 1.
    manager.SetSpeed(4);
    EXPECT_TRUE(manager.Step(10.0f));
    EXPECT_TRUE(manager.Step(10.0f));
    // The successor takes over at the next step, and the rest of that frame's steps are its
    // own; the frame after goes at the normal pace.
    const Log expected = {"replay.Init",   "replay.Update", "replay.Draw",    "replay.Update",
                          "replay.Update", "menu.Init",     "replay.Cleanup", "replay.destroyed",
                          "menu.Update",   "menu.Update",   "menu.Draw",      "menu.Update",
                          "menu.Draw"};
    EXPECT_EQ(log, expected);
}

TEST_F(StateManagerWindow, CloseButtonClosesTheWindow)
{
    manager.HandleEvent(PlainEvent(sf::Event::Closed));
    EXPECT_FALSE(window.isOpen());
}

TEST_F(StateManagerWindow, VolumeKeysStepByFiveWithinZeroToHundred)
{
    const sf::Event louder = KeyEvent(sf::Event::KeyPressed, sf::Keyboard::Add);
    const sf::Event quieter = KeyEvent(sf::Event::KeyPressed, sf::Keyboard::Subtract);
    EXPECT_FLOAT_EQ(manager.GetMusicVolume(), 30.0f);

    manager.HandleEvent(louder);
    manager.HandleEvent(louder);
    EXPECT_FLOAT_EQ(manager.GetMusicVolume(), 40.0f);

    // Twenty presses would add 100 to the 40 already there; the volume has to stop at 100.
    for (int i = 0; i < 20; ++i)
    {
        manager.HandleEvent(louder);
    }
    EXPECT_FLOAT_EQ(manager.GetMusicVolume(), 100.0f);

    // One press takes off 5, so 20 presses reach 0 and the last five must not go below it.
    for (int i = 0; i < 25; ++i)
    {
        manager.HandleEvent(quieter);
    }
    EXPECT_FLOAT_EQ(manager.GetMusicVolume(), 0.0f);

    // Releasing the keys, or the main keyboard's plus and minus, change nothing.
    manager.HandleEvent(KeyEvent(sf::Event::KeyReleased, sf::Keyboard::Add));
    // The volume stands at 0 here, so a plus accepted by mistake would show as 5.
    manager.HandleEvent(KeyEvent(sf::Event::KeyPressed, sf::Keyboard::Equal));
    EXPECT_FLOAT_EQ(manager.GetMusicVolume(), 0.0f);
}

TEST_F(StateManagerWindow, ASetVolumeStaysWithinZeroToHundred)
{
    // Pairs of the volume set and the volume kept. 32.5 shows that a set volume is not rounded to
    // the keys' steps of five.
    const std::vector<std::pair<float, float>> cases = {{45.0f, 45.0f},   {32.5f, 32.5f},
                                                        {0.0f, 0.0f},     {100.0f, 100.0f},
                                                        {150.0f, 100.0f}, {-5.0f, 0.0f}};
    for (const auto& [set, kept] : cases)
    {
        manager.SetMusicVolume(set);
        EXPECT_FLOAT_EQ(manager.GetMusicVolume(), kept) << set;
    }
}

TEST_F(StateManagerWindow, ThePlayersChangesAreReportedAndNothingElse)
{
    std::vector<float> reported;
    manager.OnMusicVolumeChange([&reported](float volume) { reported.push_back(volume); });
    const sf::Event louder = KeyEvent(sf::Event::KeyPressed, sf::Keyboard::Add);
    const sf::Event quieter = KeyEvent(sf::Event::KeyPressed, sf::Keyboard::Subtract);

    manager.HandleEvent(louder);
    manager.HandleEvent(louder);
    // The volume the game starts with is the player's already.
    manager.SetMusicVolume(95.0f);
    manager.HandleEvent(louder);
    // At the top a press changes nothing, and so tells nothing.
    manager.HandleEvent(louder);
    manager.HandleEvent(KeyEvent(sf::Event::KeyReleased, sf::Keyboard::Subtract));
    manager.HandleEvent(quieter);
    // From 30 two presses report 35 and 40. Setting 95 reports nothing, but the press after it
    // starts from there and reports 100. The last press down reports 95.
    EXPECT_EQ(reported, (std::vector<float>{35.0f, 40.0f, 100.0f, 95.0f}));
}

TEST_F(StateManagerWindow, QAndFocusFreeAndCaptureTheMouse)
{
    struct Step
    {
        sf::Event event;
        bool capturedAfter;
    };
    // The rows build on each other: W comes while the mouse is free and must not capture it again,
    // and Resized comes while it is captured and must not free it.
    const std::vector<Step> steps = {
        {KeyEvent(sf::Event::KeyPressed, sf::Keyboard::Q), false},
        {KeyEvent(sf::Event::KeyReleased, sf::Keyboard::Q), true},
        {PlainEvent(sf::Event::LostFocus), false},
        {KeyEvent(sf::Event::KeyPressed, sf::Keyboard::W), false},
        {PlainEvent(sf::Event::GainedFocus), true},
        {PlainEvent(sf::Event::Resized), true},
    };
    EXPECT_TRUE(manager.IsMouseCaptured());
    for (const Step& step : steps)
    {
        manager.HandleEvent(step.event);
        EXPECT_EQ(manager.IsMouseCaptured(), step.capturedAfter) << "event " << step.event.type;
    }
}

TEST_F(StateManagerWindow, CapturedCursorIsCentredAfterEveryFrame)
{
    std::vector<sf::Vector2i> seen;
    manager.RequestState(std::make_unique<RecordingState>(
        "menu", log,
        [&](RecordingState& s, int frame)
        {
            // Read before the script moves the cursor, so each entry shows where the frame before
            // left it.
            seen.push_back(sf::Mouse::getPosition(s.Window()));
            // Moves the cursor off the centre, so that finding it there in the next frame proves
            // that the manager put it back.
            sf::Mouse::setPosition(sf::Vector2i(7, 9), s.Window());
            if (frame == 1)
            {
                s.Manager().HandleEvent(KeyEvent(sf::Event::KeyPressed, sf::Keyboard::Q));
            }
            if (frame == 3)
            {
                s.Window().close();
            }
        }));
    manager.Run();

    // Frame 1 freed the mouse, so the cursor stayed where it was put.
    ASSERT_EQ(seen.size(), 4u);
    // The centre of the 320 by 180 window. The entry before it is not checked, since the test
    // didn't place the cursor ahead of the first frame.
    EXPECT_EQ(seen[1], sf::Vector2i(160, 90));
    EXPECT_EQ(seen[2], sf::Vector2i(7, 9));
    EXPECT_EQ(seen[3], sf::Vector2i(7, 9));
}
} // namespace
