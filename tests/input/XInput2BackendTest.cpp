// The XInput2 backend against an X server of the test's own, driven by virtual mice.
#include "input/mousekit/XInput2Backend.h"

#include "support/PrivateXServer.h"
#include "support/ScopedEnvironment.h"
#include "support/VirtualMice.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <thread>

// Found by the test framework through the event's own namespace, hence not in the
// anonymous one.
static void PrintTo(const MouseEvent& event, std::ostream* out)
{
    // Picked by the number of the event's kind, so the names must stand in the order of
    // MouseEventKind's enumerators, and a kind added there needs its name here, or the lookup
    // reads past the end.
    static const char* const kinds[] = {"RelativeMotion", "AbsoluteMotion", "Button",
                                        "Scroll",         "Disconnect",     "Connect"};
    *out << "{" << kinds[static_cast<int>(event.kind)] << " mouse " << event.device << " item "
         << event.item << " value " << event.value << "}";
}

namespace
{
using namespace std::chrono_literals;
using Kind = MouseEventKind;

// The longest CollectUntil waits for its last event. It returns as soon as that event is in, so
// the full time passes only when the event does not come.
constexpr auto EventWait = 5s;

// A display name no X server listens on.
std::string UnusedDisplay()
{
    // A number counts as taken when either its socket or its lock file exists: with only
    // /tmp/.X200-lock there, the answer is ":201".
    for (int number = 200; number < 1000; ++number)
    {
        const std::string n = std::to_string(number);
        if (!std::filesystem::exists("/tmp/.X11-unix/X" + n) &&
            !std::filesystem::exists("/tmp/.X" + n + "-lock"))
        {
            return ":" + n;
        }
    }
    return ":999";
}

// Polls until `last` arrives or the wait is over; everything polled, `last` included.
std::vector<MouseEvent> CollectUntil(MouseBackend& backend, const MouseEvent& last)
{
    std::vector<MouseEvent> events;
    const auto deadline = std::chrono::steady_clock::now() + EventWait;
    MouseEvent event;
    // Only the newest event is compared with `last`, so a caller must choose one that does not
    // turn up earlier in what it expects. Anything queued behind it stays for the next poll. After
    // the deadline the events collected so far are returned, and the caller's comparison shows
    // what is absent.
    while ((events.empty() || !(events.back() == last)) &&
           std::chrono::steady_clock::now() < deadline)
    {
        if (backend.Poll(event))
        {
            events.push_back(event);
        }
        else
        {
            // Sleeps only when nothing was waiting, so a burst of events is read without pauses.
            std::this_thread::sleep_for(2ms);
        }
    }
    return events;
}

// Everything the backend has already received.
std::vector<MouseEvent> Drain(MouseBackend& backend)
{
    // Does not wait: an empty result means something only once the server is known to have sent
    // the event. The tests make sure of that by first waiting for the same event on an observer
    // backend.
    std::vector<MouseEvent> events;
    MouseEvent event;
    while (backend.Poll(event))
    {
        events.push_back(event);
    }
    return events;
}

// The backend's number for the mouse with this name, -1 when it has none.
int NumberOf(const MouseBackend& backend, int count, const std::string& name)
{
    // `count` is what Init returned, so the numbers tried are 0 to count - 1. Mice that arrive
    // later have numbers from `count` on and are not found here.
    for (int i = 0; i < count; ++i)
    {
        if (backend.DeviceName(i) == name)
        {
            return i;
        }
    }
    return -1;
}

// All tests of the suite share one X server, started before the first and stopped after the last.
// Devices a test leaves behind or switches off would be seen by the next, which is why the tests
// reckon from the count Init returns instead of from fixed numbers.
class XInput2BackendTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { server = std::make_unique<PrivateXServer>(); }
    static void TearDownTestSuite() { server.reset(); }

    // A fatal failure here keeps the test's body from running, so no test goes on without a
    // server.
    void SetUp() override { ASSERT_TRUE(server->Running()) << "Xvfb did not start"; }

    static std::unique_ptr<PrivateXServer> server;
};

std::unique_ptr<PrivateXServer> XInput2BackendTest::server;

enum class Act
{
    Move,
    Press,
    Release,
};

// An event without its mouse: the backend's number is known only after Init, so the test adds it
// from Step::mouse. For motion, item 0 is horizontal and 1 vertical; for a button, value 1 is
// pressed and 0 released.
struct Expected
{
    Kind kind;
    int item;
    int value;
};

// One thing done with a virtual mouse and what the backend must make of it.
struct Step
{
    // The index within VirtualMice, not the backend's number for the mouse; the test's `numbers`
    // array leads from one to the other.
    int mouse;
    Act act;
    int a; // dx, or the X button
    int b; // dy
    std::vector<Expected> expected;
};

// Only a move uses both a and b; a press or release takes the X button from a and ignores b.
void Perform(VirtualMice& mice, const Step& step)
{
    switch (step.act)
    {
    case Act::Move:
        mice.Move(step.mouse, step.a, step.b);
        break;
    case Act::Press:
        mice.Press(step.mouse, step.a);
        break;
    case Act::Release:
        mice.Release(step.mouse, step.a);
        break;
    }
}

TEST_F(XInput2BackendTest, TwoMiceMoveAndClickOnTheirOwn)
{
    // The mice must be ready before Init, since NumberOf looks only among the devices Init
    // counted.
    VirtualMice mice(2);
    ASSERT_TRUE(mice.Ready());
    XInput2Backend backend(true);
    const int count = backend.Init();
    const int numbers[2] = {NumberOf(backend, count, mice.Name(0)),
                            NumberOf(backend, count, mice.Name(1))};
    ASSERT_NE(numbers[0], -1);
    ASSERT_NE(numbers[1], -1);

    // Ends with a motion, so that anything wrongly sent before it shows up.
    const std::vector<Step> steps = {
        {0, Act::Move, 5, -3, {{Kind::RelativeMotion, 0, 5}, {Kind::RelativeMotion, 1, -3}}},
        {1, Act::Move, -7, 0, {{Kind::RelativeMotion, 0, -7}}},
        {1, Act::Move, 0, 0, {}},
        {0, Act::Press, 1, 0, {{Kind::Button, 0, 1}}},
        {1, Act::Press, 3, 0, {{Kind::Button, 1, 1}}},
        {0, Act::Release, 1, 0, {{Kind::Button, 0, 0}}},
        {1, Act::Press, 2, 0, {{Kind::Button, 2, 1}}},
        {1, Act::Release, 2, 0, {{Kind::Button, 2, 0}}},
        {0, Act::Press, 8, 0, {{Kind::Button, 3, 1}}},
        {0, Act::Release, 8, 0, {{Kind::Button, 3, 0}}},
        {1, Act::Press, 9, 0, {{Kind::Button, 4, 1}}},
        {1, Act::Release, 9, 0, {{Kind::Button, 4, 0}}},
        {1, Act::Press, 4, 0, {{Kind::Scroll, 0, 1}}},
        {1, Act::Release, 4, 0, {}},
        {0, Act::Press, 5, 0, {{Kind::Scroll, 0, -1}}},
        {0, Act::Release, 5, 0, {}},
        {0, Act::Press, 6, 0, {}},
        {0, Act::Release, 6, 0, {}},
        {1, Act::Press, 7, 0, {}},
        {1, Act::Release, 7, 0, {}},
        {0, Act::Press, 10, 0, {}},
        {0, Act::Release, 10, 0, {}},
        {1, Act::Release, 3, 0, {{Kind::Button, 1, 0}}},
        {0, Act::Move, 0, 9, {{Kind::RelativeMotion, 1, 9}}},
    };
    // All steps are carried out before the first poll, so the comparison also checks that events
    // of both mice come out in the order they happened. X buttons 1, 3, 2, 8 and 9 become items 0
    // to 4, buttons 4 and 5 scroll by 1 and -1 on the press alone, and 6, 7 and 10 give nothing.
    std::vector<MouseEvent> expected;
    for (const Step& step : steps)
    {
        Perform(mice, step);
        for (const Expected& e : step.expected)
        {
            // A step may add several events or none: the move by 5, -3 adds item 0 with 5 and then
            // item 1 with -3, while the move by 0, 0 adds nothing.
            expected.push_back({e.kind, numbers[step.mouse], e.item, e.value});
        }
    }
    // The last event, item 1 with value 9, occurs once in the list, so the wait cannot end early.
    EXPECT_EQ(CollectUntil(backend, expected.back()), expected);
}

// The server stamps each event with its own millisecond count; the backend puts the stamps
// onto the game's timeline, in order, between the moment before the hand moved and the moment
// the events were read.
TEST_F(XInput2BackendTest, EventsCarryTheServersTimeOnTheGamesTimeline)
{
    VirtualMice mice(1);
    ASSERT_TRUE(mice.Ready());
    XInput2Backend backend(true);
    const int number = NumberOf(backend, backend.Init(), mice.Name(0));
    ASSERT_NE(number, -1);
    // The lower bound has to be read before the first move and the upper one after the last event
    // was polled, or a correct stamp could fall outside them.
    const EventTime before = std::chrono::steady_clock::now().time_since_epoch();
    mice.Move(0, 4, 0);
    mice.Press(0, 1);
    mice.Move(0, 6, 0);
    const std::vector<MouseEvent> events =
        CollectUntil(backend, {Kind::RelativeMotion, number, 0, 6});
    const EventTime after = std::chrono::steady_clock::now().time_since_epoch();

    // The expected events carry no time, yet they must equal the polled ones, which do: equality
    // of events leaves the time out, and the loop below checks it separately.
    ASSERT_EQ(events, (std::vector<MouseEvent>{{Kind::RelativeMotion, number, 0, 4},
                                               {Kind::Button, number, 0, 1},
                                               {Kind::RelativeMotion, number, 0, 6}}));
    // A stamp loses its fraction of a millisecond: with `before` at 5000.7 ms, an event at 5000.8
    // ms is stamped 5000 and would seem to come first. One millisecond of slack covers that.
    EventTime last = before - std::chrono::milliseconds(1); // the server counts whole ms
    for (const MouseEvent& event : events)
    {
        // The time is optional, so it is checked before it is read.
        ASSERT_TRUE(event.time);
        EXPECT_GE(*event.time, last);
        EXPECT_LE(*event.time, after);
        // From here on each event is held against the one before it. Equal times pass, as several
        // events can fall into the same millisecond.
        last = *event.time;
    }
}

TEST_F(XInput2BackendTest, VirtualMiceCountOnlyWhenAskedFor)
{
    VirtualMice mice(1);
    ASSERT_TRUE(mice.Ready());
    // Sees the virtual mouse in any case: once it has an event, so has every other client.
    XInput2Backend observer(true);
    const int observerNumber = NumberOf(observer, observer.Init(), mice.Name(0));
    ASSERT_NE(observerNumber, -1);

    // Indexed by `include`: counts[false] is the count without virtual devices, counts[true] the
    // count with them.
    int counts[2] = {};
    for (const bool include : {false, true})
    {
        SCOPED_TRACE(include ? "virtual devices included" : "virtual devices left out");
        XInput2Backend backend(include);
        const int count = counts[include] = backend.Init();
        const int number = NumberOf(backend, count, mice.Name(0));
        EXPECT_EQ(number != -1, include);
        // The server's own XTEST pointer is not counted as a mouse, not even with virtual devices
        // included.
        EXPECT_EQ(NumberOf(backend, count, "Virtual core XTEST pointer"), -1);
        // -1 and `count` lie just outside the valid numbers 0 to count - 1; both give the
        // placeholder name.
        EXPECT_EQ(backend.DeviceName(-1), MouseBackend::UnnamedDevice);
        EXPECT_EQ(backend.DeviceName(count), MouseBackend::UnnamedDevice);

        mice.Move(0, 4, 0);
        const MouseEvent seen{Kind::RelativeMotion, observerNumber, 0, 4};
        // Must come before the Drain below. Without this wait, an empty Drain could simply mean
        // that the motion was not sent yet.
        EXPECT_EQ(CollectUntil(observer, seen), std::vector<MouseEvent>{seen});
        // With virtual devices left out, `number` is -1 and this event is not used.
        const MouseEvent motion{Kind::RelativeMotion, number, 0, 4};
        const std::vector<MouseEvent> expected =
            include ? std::vector<MouseEvent>{motion} : std::vector<MouseEvent>{};
        EXPECT_EQ(include ? CollectUntil(backend, motion) : Drain(backend), expected);
    }
    // The two rounds differ by exactly the one virtual mouse plugged in above.
    EXPECT_EQ(counts[true], counts[false] + 1);
}

TEST_F(XInput2BackendTest, UnpluggedMouseDisconnectsOnceAndALateOneTakesTheNextNumber)
{
    VirtualMice mice(2);
    ASSERT_TRUE(mice.Ready());
    XInput2Backend backend(true);
    // Init hands out 0 to count - 1, so `count` is the number the next mouse to arrive must get.
    const int count = backend.Init();
    const int first = NumberOf(backend, count, mice.Name(0));
    const int second = NumberOf(backend, count, mice.Name(1));
    ASSERT_NE(first, -1);
    ASSERT_NE(second, -1);

    mice.Unplug(1);
    // Plugged in afterwards, it gets the next number, though the X server may well give it
    // the device id the unplugged mouse had; the master and keyboards made with it are no
    // mice, and it is counted once although it is both added and enabled.
    VirtualMice late(1, "late");
    ASSERT_TRUE(late.Ready());
    late.Move(0, 4, 4);
    late.Press(0, 1);
    late.Release(0, 1);
    mice.Move(0, 3, 0);
    // Everything since Init is read in one go: the unplugged mouse's end comes before the late
    // one's arrival, and the late one's arrival before its first motion. Its move by 4, 4 makes
    // two events. The first mouse keeps its number through all this.
    const std::vector<MouseEvent> expected = {
        {Kind::Disconnect, second, 0, 0},    {Kind::Connect, count, 0, 0},
        {Kind::RelativeMotion, count, 0, 4}, {Kind::RelativeMotion, count, 1, 4},
        {Kind::Button, count, 0, 1},         {Kind::Button, count, 0, 0},
        {Kind::RelativeMotion, first, 0, 3}};
    EXPECT_EQ(CollectUntil(backend, expected.back()), expected);
    EXPECT_EQ(backend.DeviceName(count), late.Name(0));
    // Had being added and being enabled counted as two arrivals, the late mouse would hold this
    // number as well.
    EXPECT_EQ(backend.DeviceName(count + 1), MouseBackend::UnnamedDevice);

    mice.Unplug(0);
    const MouseEvent gone{Kind::Disconnect, first, 0, 0};
    // Collecting stops at the first Disconnect. A second one for the same mouse would stay queued
    // and show up at the head of `arrival` below.
    EXPECT_EQ(CollectUntil(backend, gone), std::vector<MouseEvent>{gone});

    // Numbers are never given twice: one more mouse after the late one left comes next.
    late.Unplug(0);
    VirtualMice again(1, "again");
    ASSERT_TRUE(again.Ready());
    again.Move(0, -2, 0);
    // The late mouse had number `count`, which is free again after its Disconnect but is not
    // reused: the new one gets count + 1.
    const std::vector<MouseEvent> arrival = {{Kind::Disconnect, count, 0, 0},
                                             {Kind::Connect, count + 1, 0, 0},
                                             {Kind::RelativeMotion, count + 1, 0, -2}};
    EXPECT_EQ(CollectUntil(backend, arrival.back()), arrival);
    EXPECT_EQ(backend.DeviceName(count + 1), again.Name(0));
}

TEST_F(XInput2BackendTest, MouseWhoseIdWasGivenTwiceBetweenTwoPollsArrivesOnce)
{
    XInput2Backend backend(true);
    const int count = backend.Init();
    // Plugged and pulled before the game looks: the server gives its ids to the next mouse.
    VirtualMice brief(1, "brief");
    ASSERT_TRUE(brief.Ready());
    // Kept to compare with the next mouse's id after this one is pulled.
    const int briefId = brief.XId(0);
    brief.Unplug(0);
    VirtualMice reused(1, "reused");
    ASSERT_TRUE(reused.Ready());
    // The premise of the test: unless the server reuses the id, the checks below say nothing about
    // telling two holders of one id apart.
    ASSERT_EQ(reused.XId(0), briefId) << "the X server gave the pulled mouse's id to no other";

    reused.Move(0, 7, 0);
    // The brief mouse leaves no trace: neither a Connect nor a Disconnect for it, and it uses up
    // no number, so the mouse after it still gets `count`.
    const std::vector<MouseEvent> expected = {{Kind::Connect, count, 0, 0},
                                              {Kind::RelativeMotion, count, 0, 7}};
    EXPECT_EQ(CollectUntil(backend, expected.back()), expected);
    EXPECT_EQ(backend.DeviceName(count), reused.Name(0));
    reused.Unplug(0);
    const MouseEvent gone{Kind::Disconnect, count, 0, 0};
    EXPECT_EQ(CollectUntil(backend, gone), std::vector<MouseEvent>{gone});
}

// The X server's own mouse, which a player can switch off and on again; it is left switched
// on whatever the test finds.
class ServerMouse
{
public:
    static constexpr const char* Name = "Xvfb mouse";

    // Runs also when an ASSERT leaves the test early. The server is shared by the suite, so a
    // mouse left switched off would be absent for the tests that follow.
    ~ServerMouse() { SetXDeviceEnabled(Name, true); }
    bool SwitchOff() { return SetXDeviceEnabled(Name, false); }
    bool SwitchOn() { return SetXDeviceEnabled(Name, true); }
};

TEST_F(XInput2BackendTest, MouseEnabledAgainArrivesUnderANewNumber)
{
    ServerMouse mouse;
    XInput2Backend backend;
    const int count = backend.Init();
    const int number = NumberOf(backend, count, ServerMouse::Name);
    ASSERT_NE(number, -1);

    // Both switches happen before the backend is polled, so it has to report the going and the
    // coming from one batch, although the mouse is enabled again by then.
    ASSERT_TRUE(mouse.SwitchOff());
    ASSERT_TRUE(mouse.SwitchOn());
    MoveXDevice(ServerMouse::Name, 5, 0);
    // XDeviceIds treats a mouse switched off and on as the same device, but for the game it is a
    // departure and an arrival: the old number ends and `count` begins, under the same name.
    const std::vector<MouseEvent> expected = {{Kind::Disconnect, number, 0, 0},
                                              {Kind::Connect, count, 0, 0},
                                              {Kind::RelativeMotion, count, 0, 5}};
    EXPECT_EQ(CollectUntil(backend, expected.back()), expected);
    EXPECT_EQ(backend.DeviceName(count), ServerMouse::Name);
}

TEST_F(XInput2BackendTest, LateArrivalsCountByTheRulesOfTheStart)
{
    struct Case
    {
        const char* name;
        bool includeVirtual;
        const char* presentPrefix; // the mouse there before Init
        bool connects;
    };
    // The last case includes virtual devices and still expects no Connect: a mouse whose name
    // starts with "xwayland-" at Init keeps later ones from being taken.
    const Case cases[] = {
        {"virtual devices included", true, "p", true},
        {"virtual devices left out", false, "p", false},
        {"XWayland merges every mouse into one", true, "xwayland-", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Sees the late mouse in any case (it starts before a mouse named as XWayland's is
        // there): once it has its event, so has every other client.
        XInput2Backend observer(true);
        // Taken before `present` exists, so for the observer `present` becomes number `observed`
        // and the late mouse observed + 1. The tested backend is started after `present`, so for
        // it the late mouse would be `count`.
        const int observed = observer.Init();
        VirtualMice present(1, c.presentPrefix);
        ASSERT_TRUE(present.Ready());
        XInput2Backend backend(c.includeVirtual);
        const int count = backend.Init();

        VirtualMice late(1, "late");
        ASSERT_TRUE(late.Ready());
        late.Move(0, 0, 6);
        const MouseEvent seen{Kind::RelativeMotion, observed + 1, 1, 6};
        const std::vector<MouseEvent> arrival = {
            {Kind::Connect, observed, 0, 0}, {Kind::Connect, observed + 1, 0, 0}, seen};
        // Waits until the server has sent the late mouse's motion, which gives the Drain below its
        // meaning in the cases without a Connect.
        EXPECT_EQ(CollectUntil(observer, seen), arrival);

        const MouseEvent motion{Kind::RelativeMotion, count, 1, 6};
        const std::vector<MouseEvent> expected =
            c.connects ? std::vector<MouseEvent>{{Kind::Connect, count, 0, 0}, motion}
                       : std::vector<MouseEvent>{};
        EXPECT_EQ(c.connects ? CollectUntil(backend, motion) : Drain(backend), expected);
        EXPECT_EQ(backend.DeviceName(count) == late.Name(0), c.connects);
    }
}

TEST_F(XInput2BackendTest, InitAfterQuitStartsAfresh)
{
    VirtualMice mice(2);
    ASSERT_TRUE(mice.Ready());
    XInput2Backend backend(true);
    const int count = backend.Init();
    const int first = NumberOf(backend, count, mice.Name(0));
    ASSERT_NE(first, -1);

    // One motion makes two events: polling the first leaves the second queued for Quit.
    mice.Move(0, 1, 1);
    // The horizontal half of the move by 1, 1. Collecting stops at it, so the vertical half, item
    // 1 with value 1, is still waiting when Quit is called.
    const MouseEvent horizontal{Kind::RelativeMotion, first, 0, 1};
    ASSERT_EQ(CollectUntil(backend, horizontal), std::vector<MouseEvent>{horizontal});
    backend.Quit();
    MouseEvent event;
    // Quit has to drop the waiting vertical half, and the names go with it.
    EXPECT_FALSE(backend.Poll(event));
    EXPECT_EQ(backend.DeviceName(first), MouseBackend::UnnamedDevice);

    // Pulled while the backend is shut down, so no Disconnect is due: the mouse is just not there
    // at the next Init, and the count is one lower.
    mice.Unplug(0);
    const int recount = backend.Init();
    EXPECT_EQ(recount, count - 1);
    EXPECT_EQ(NumberOf(backend, recount, mice.Name(0)), -1);
    // Asked for anew, since the second Init numbers the devices from the start.
    const int second = NumberOf(backend, recount, mice.Name(1));
    ASSERT_NE(second, -1);
    mice.Move(1, 6, 0);
    const MouseEvent motion{Kind::RelativeMotion, second, 0, 6};
    // The motion alone: anything left from before Quit would stand in front of it.
    EXPECT_EQ(CollectUntil(backend, motion), std::vector<MouseEvent>{motion});
}

TEST_F(XInput2BackendTest, XWaylandDevicesBringTheOneRobotNote)
{
    struct Case
    {
        const char* prefix;
        bool xwayland;
    };
    for (const Case& c : {Case{"p", false}, Case{"xwayland-", true}})
    {
        SCOPED_TRACE(c.prefix);
        VirtualMice mice(1, c.prefix);
        ASSERT_TRUE(mice.Ready());
        XInput2Backend backend;
        ASSERT_GT(backend.Init(), 0);
        EXPECT_EQ(backend.IsXWayland(), c.xwayland);
        const std::string diagnosis = backend.Diagnosis();
        EXPECT_EQ(diagnosis.empty(), !c.xwayland);
        // Survey is static and works without the backend above, yet its note must give the same
        // advice.
        const std::string surveyNote = XInput2Backend::Survey(false).note;
        for (const char* advice : {"XWayland", "as one", "X11 session", "evdev",
                                   "70-tinkerfell-mice.rules", "'input' group"})
        {
            // Checks both ways: each of the words is there under XWayland, and none of them is
            // there otherwise.
            EXPECT_EQ(diagnosis.find(advice) != std::string::npos, c.xwayland) << advice;
            EXPECT_EQ(surveyNote.find(advice) != std::string::npos, c.xwayland) << advice;
        }
    }
}

// Keeps the survey's order, because the test compares the readable names with the backend's
// numbering one by one.
std::vector<std::string> Names(const std::vector<SurveyedDevice>& devices, bool readable)
{
    std::vector<std::string> names;
    for (const SurveyedDevice& device : devices)
    {
        if (device.readable == readable)
        {
            names.push_back(device.name);
        }
    }
    return names;
}

// The result points into the survey's own list, so it is valid only while that survey lives
// unchanged; nullptr when no device has the name.
const SurveyedDevice* Find(const DeviceSurvey& survey, const std::string& name)
{
    for (const SurveyedDevice& device : survey.devices)
    {
        if (device.name == name)
        {
            return &device;
        }
    }
    return nullptr;
}

TEST_F(XInput2BackendTest, SurveyShowsEveryPointerAndWhatToDoAboutIt)
{
    VirtualMice mice(1, "survey");
    ASSERT_TRUE(mice.Ready());
    ServerMouse off;
    // The id appears in both the place and the fix expected for this mouse: with id 6 they would
    // be "X device 6" and "xinput enable 6".
    const int offId = XDeviceId(ServerMouse::Name);
    ASSERT_TRUE(off.SwitchOff());
    // The master pointer made along with the virtual mouse. The survey lists it as well, but as a
    // cursor, not as something a hand moves.
    const std::string masterName = "survey0 pointer";
    for (const bool include : {false, true})
    {
        SCOPED_TRACE(include ? "virtual devices included" : "virtual devices left out");
        const DeviceSurvey survey = XInput2Backend::Survey(include);
        EXPECT_EQ(survey.backend, "XInput2");
        // Readable are exactly the mice the backend takes, in its order.
        XInput2Backend backend(include);
        const int count = backend.Init();
        std::vector<std::string> taken;
        for (int i = 0; i < count; ++i)
        {
            taken.push_back(backend.DeviceName(i));
        }
        EXPECT_EQ(Names(survey.devices, true), taken);
        // The note speaks of "no mouse" exactly when the backend takes none.
        EXPECT_EQ(survey.note.find("no mouse") != std::string::npos, count == 0) << survey.note;

        struct Row
        {
            std::string name;
            std::string where;
            bool readable;
            std::string fix; // words the fix holds
            bool handMoved;
        };
        // handMoved does not depend on readable: a mouse left out or switched off is still one a
        // hand moves and gets a fix that would bring it in, while the master and the XTEST pointer
        // are neither.
        const Row rows[] = {
            {mice.Name(0), "X device " + std::to_string(mice.XId(0)), include,
             include ? "" : "VirtualDevices = 1 in MouseKit.ini", true},
            {ServerMouse::Name, "X device " + std::to_string(offId), false,
             "xinput enable " + std::to_string(offId), true},
            {masterName, "", false, "cursor", false},
            {"Virtual core XTEST pointer", "", false, "never a hand", false},
        };
        for (const Row& row : rows)
        {
            SCOPED_TRACE(row.name);
            const SurveyedDevice* device = Find(survey, row.name);
            ASSERT_NE(device, nullptr);
            // An empty `where` leaves the place unchecked.
            if (!row.where.empty())
            {
                EXPECT_EQ(device->where, row.where);
            }
            EXPECT_EQ(device->readable, row.readable);
            EXPECT_EQ(device->handMoved, row.handMoved);
            EXPECT_EQ(device->fix.empty(), row.readable) << device->fix;
            // For a readable device row.fix is empty, and an empty string is found in any text, so
            // only the check above counts there.
            EXPECT_NE(device->fix.find(row.fix), std::string::npos) << device->fix;
        }
        // Keyboards are no pointers, the virtual mice's own included.
        EXPECT_EQ(Find(survey, "survey0 XTEST keyboard"), nullptr);
    }
}

// A plain TEST without the fixture, as it needs no X server at all.
TEST(XInput2BackendWithoutDisplay, FindsNoMouseAndAsksForAnX11Session)
{
    const std::optional<std::string> displays[] = {std::nullopt, "", UnusedDisplay()};
    for (const std::optional<std::string>& name : displays)
    {
        SCOPED_TRACE(name ? "DISPLAY=" + *name : "DISPLAY unset");
        // Has to be in place before Survey and Init, whose answers depend on DISPLAY.
        ScopedEnvironment environment("DISPLAY", name);
        const DeviceSurvey survey = XInput2Backend::Survey(true);
        EXPECT_EQ(survey.backend, "XInput2");
        EXPECT_TRUE(survey.devices.empty());
        EXPECT_NE(survey.note.find("X11 session"), std::string::npos) << survey.note;
        // An unset and an empty DISPLAY are reported alike; a name that leads nowhere is repeated
        // in the note, as in "DISPLAY=:200 cannot be opened".
        const std::string why = name && !name->empty() ? "DISPLAY=" + *name + " cannot be opened"
                                                       : "DISPLAY is not set";
        EXPECT_NE(survey.note.find(why), std::string::npos) << survey.note;
        XInput2Backend backend(true);
        // Finding no display is no error for the caller: Init returns 0, and the calls after it
        // still answer, with no event and the placeholder name.
        EXPECT_EQ(backend.Init(), 0);
        EXPECT_NE(backend.Diagnosis().find("X11 session"), std::string::npos)
            << backend.Diagnosis();
        EXPECT_FALSE(backend.IsXWayland());
        EXPECT_EQ(backend.DeviceName(0), MouseBackend::UnnamedDevice);
        MouseEvent event;
        EXPECT_FALSE(backend.Poll(event));
    }
}
} // namespace
