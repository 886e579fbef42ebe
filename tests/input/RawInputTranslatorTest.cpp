// Windows' Raw Input records and device notices as the kit's events, without Windows:
// Wine merges every mouse into one device, so telling them apart is checked here.
#include "input/mousekit/RawInputTranslator.h"

#include <gtest/gtest.h>
#include <ostream>
#include <vector>

// GoogleTest finds this by argument-dependent lookup, so it stands beside MouseEvent and outside
// the unnamed namespace. The kind is cast because a scoped enum has no stream output of its own.
static void PrintTo(const MouseEvent& event, std::ostream* out)
{
    *out << "{kind " << static_cast<int>(event.kind) << ", device " << event.device << ", item "
         << event.item << ", value " << event.value << "}";
}

namespace
{
using Kind = MouseEventKind;
namespace Raw = RawInput;

// One thing Windows tells the kit: a mouse found at start, a device notice, or a record.
struct Step
{
    // Adopt adds no events, while the other three can, which is why Play hands them the list.
    enum class What
    {
        Adopt,
        Arrive,
        Remove,
        Record
    };
    What what = What::Record;
    // For every kind of step but Record, Play reads only the device from this.
    RawMouseRecord record;
};

Step Adopt(std::uintptr_t device)
{
    return {Step::What::Adopt, {device}};
}

Step Arrive(std::uintptr_t device)
{
    return {Step::What::Arrive, {device}};
}

Step Remove(std::uintptr_t device)
{
    return {Step::What::Remove, {device}};
}

// Zero flags make the motion relative, and no button or wheel flag is set.
Step Move(std::uintptr_t device, std::int32_t x, std::int32_t y)
{
    return {Step::What::Record, {device, 0, 0, 0, x, y}};
}

// The OR yields an int, which the braces would refuse to narrow, so it is cast back to 16 bits.
Step Absolute(std::uintptr_t device, std::uint16_t flags, std::int32_t x, std::int32_t y)
{
    return {Step::What::Record,
            {device, static_cast<std::uint16_t>(Raw::MoveAbsolute | flags), 0, 0, x, y}};
}

// Takes an int because flags joined with OR come as one. The optional x puts motion into the same
// record, to show which of the two is reported first.
Step Buttons(std::uintptr_t device, int buttonFlags, std::int32_t x = 0)
{
    return {Step::What::Record, {device, 0, static_cast<std::uint16_t>(buttonFlags), 0, x, 0}};
}

// usButtonData holds the signed delta in an unsigned field.
Step Wheel(std::uintptr_t device, int delta, int flags = Raw::Wheel)
{
    // Going through a signed 16-bit value keeps the bit pattern: -120 is stored as 65416, and the
    // translator has to read it back as -120.
    return {Step::What::Record,
            {device, 0, static_cast<std::uint16_t>(flags),
             static_cast<std::uint16_t>(static_cast<std::int16_t>(delta)), 0, 0}};
}

struct Case
{
    const char* what;
    std::vector<Step> steps;
    std::vector<MouseEvent> events;
    // Removed mice stay counted, because a number is not given out a second time.
    int count; // numbers given at the end
};

// Feeds all steps to one translator and gathers their events in one list, so a case also checks
// the order across records.
std::vector<MouseEvent> Play(RawInputTranslator& translator, const std::vector<Step>& steps)
{
    std::vector<MouseEvent> events;
    for (const Step& step : steps)
    {
        switch (step.what)
        {
        case Step::What::Adopt:
            translator.Adopt(step.record.device);
            break;
        case Step::What::Arrive:
            translator.Arrive(step.record.device, events);
            break;
        case Step::What::Remove:
            translator.Remove(step.record.device, events);
            break;
        case Step::What::Record:
            translator.Translate(step.record, events);
            break;
        }
    }
    return events;
}

// Each case gets a fresh translator, so numbers begin at 0 and no wheel rest is left over from the
// case before.
void Check(const Case& test)
{
    SCOPED_TRACE(test.what);
    RawInputTranslator translator;
    EXPECT_EQ(Play(translator, test.steps), test.events);
    EXPECT_EQ(translator.Count(), test.count);
}

constexpr std::uintptr_t First = 0x10047;
constexpr std::uintptr_t Second = 0x1003b; // a lower handle than the first: order is arrival

// A handle gets its number when it is first met, by Adopt, Arrive or a record, and keeps it until
// it is removed. Adopting First again therefore returns 0 and leaves the count at 2.
TEST(RawInputTranslator, NumbersTheMiceInTheOrderTheyArriveAndKeepsThemApart)
{
    RawInputTranslator translator;
    EXPECT_EQ(translator.Adopt(First), 0);
    EXPECT_EQ(translator.Adopt(Second), 1);
    EXPECT_EQ(translator.Adopt(First), 0);
    EXPECT_EQ(translator.Count(), 2);

    // Connect is expected only for a handle that was not adopted, and ahead of that mouse's
    // motion. A record gives one event per axis that moved: (-4, 7) gives two, (3, 0) one and (0,
    // 0) none. Handle 0 takes no number, so the last count stays at 1.
    const Case cases[] = {
        {"two mice interleaved",
         {Adopt(First), Adopt(Second), Move(Second, 3, 0), Move(First, -4, 7), Move(Second, 0, -1),
          Move(First, 0, 0)},
         {{Kind::RelativeMotion, 1, 0, 3},
          {Kind::RelativeMotion, 0, 0, -4},
          {Kind::RelativeMotion, 0, 1, 7},
          {Kind::RelativeMotion, 1, 1, -1}},
         2},
        {"the mice present when the kit registers for notices are announced again",
         {Adopt(First), Adopt(Second), Arrive(First), Arrive(Second), Move(Second, 1, 0)},
         {{Kind::RelativeMotion, 1, 0, 1}},
         2},
        {"a mouse plugged in later",
         {Adopt(First), Arrive(Second), Move(Second, 2, 0)},
         {{Kind::Connect, 1, 0, 0}, {Kind::RelativeMotion, 1, 0, 2}},
         2},
        {"records of a mouse never announced arrive as a mouse plugged in",
         {Adopt(First), Move(Second, 5, 0), Move(Second, 6, 0)},
         {{Kind::Connect, 1, 0, 0},
          {Kind::RelativeMotion, 1, 0, 5},
          {Kind::RelativeMotion, 1, 0, 6}},
         2},
        {"input injected by programs has no device and no number",
         {Adopt(First), Move(0, 5, 5), Arrive(0), Buttons(0, Raw::LeftButtonDown)},
         {},
         1},
    };
    for (const Case& test : cases)
    {
        Check(test);
    }
}

// In the second case First starts as 0 and Second as 1. After the removal the late motion of 2 is
// dropped, the arrival makes First 2, and the next removal and arrival make it 3, so two handles
// use four numbers. Unlike a handle never seen, a removed one is not connected by a record alone
// but needs an arrival. Removing it twice gives one Disconnect.
TEST(RawInputTranslator, ForgetsARemovedMouseAndGivesItsHandleANewNumberWhenItReturns)
{
    const Case cases[] = {
        {"a mouse unplugged mid-stream",
         {Adopt(First), Adopt(Second), Move(First, 1, 0), Remove(First), Move(First, 2, 0),
          Buttons(First, Raw::LeftButtonDown), Move(Second, 3, 0), Remove(First)},
         {{Kind::RelativeMotion, 0, 0, 1},
          {Kind::Disconnect, 0, 0, 0},
          {Kind::RelativeMotion, 1, 0, 3}},
         2},
        {"its handle given to a mouse plugged in later",
         {Adopt(First), Adopt(Second), Remove(First), Move(First, 2, 0), Arrive(First),
          Move(First, 4, 0), Remove(First), Arrive(First)},
         {{Kind::Disconnect, 0, 0, 0},
          {Kind::Connect, 2, 0, 0},
          {Kind::RelativeMotion, 2, 0, 4},
          {Kind::Disconnect, 2, 0, 0},
          {Kind::Connect, 3, 0, 0}},
         4},
        {"a removal of a handle never seen",
         {Adopt(First), Remove(Second), Move(First, 1, 0)},
         {{Kind::RelativeMotion, 0, 0, 1}},
         1},
    };
    for (const Case& test : cases)
    {
        Check(test);
    }
}

// Motion goes first so that a button acts where the mouse has moved to. Buttons follow by number:
// left 0, right 1, middle 2, side buttons 3 and 4. A press goes before a release of the same
// button, so a quick click gives 1, then 0; the other way round the button would be left pressed.
TEST(RawInputTranslator, ReportsEveryButtonChangeOfARecordAfterItsMotion)
{
    const Case cases[] = {
        {"left and right pressed while the middle button is released",
         {Adopt(First),
          Buttons(First, Raw::LeftButtonDown | Raw::RightButtonDown | Raw::MiddleButtonUp)},
         {{Kind::Button, 0, 0, 1}, {Kind::Button, 0, 1, 1}, {Kind::Button, 0, 2, 0}},
         1},
        {"the side buttons",
         {Adopt(First), Buttons(First, Raw::Button4Down | Raw::Button5Up),
          Buttons(First, Raw::Button4Up | Raw::Button5Down)},
         {{Kind::Button, 0, 3, 1},
          {Kind::Button, 0, 4, 0},
          {Kind::Button, 0, 3, 0},
          {Kind::Button, 0, 4, 1}},
         1},
        {"a click quicker than the reports",
         {Adopt(First), Buttons(First, Raw::RightButtonDown | Raw::RightButtonUp)},
         {{Kind::Button, 0, 1, 1}, {Kind::Button, 0, 1, 0}},
         1},
        {"a release where the mouse moved to",
         {Adopt(First), Buttons(First, Raw::LeftButtonUp, -2)},
         {{Kind::RelativeMotion, 0, 0, -2}, {Kind::Button, 0, 0, 0}},
         1},
    };
    for (const Case& test : cases)
    {
        Check(test);
    }
}

// Deltas are summed per mouse, and each full 120 gives one Scroll of 1 or -1. On the
// high-resolution wheel three times -50 makes -150: one notch, with -30 carried. The next -50
// makes -80, and -40 fills the second notch at -120. With 90, -90 and 90 the sum never gets beyond
// 90. A removal drops the rest; otherwise 100 and 100 would make a notch.
TEST(RawInputTranslator, ScrollsWholeNotchesAndCarriesTheRestPerMouse)
{
    const Case cases[] = {
        {"a notch each way",
         {Adopt(First), Wheel(First, Raw::WheelDelta), Wheel(First, -Raw::WheelDelta)},
         {{Kind::Scroll, 0, 0, 1}, {Kind::Scroll, 0, 0, -1}},
         1},
        {"two notches in one record",
         {Adopt(First), Wheel(First, -2 * Raw::WheelDelta)},
         {{Kind::Scroll, 0, 0, -1}, {Kind::Scroll, 0, 0, -1}},
         1},
        {"halves that add up to a notch",
         {Adopt(First), Wheel(First, 60), Wheel(First, 60)},
         {{Kind::Scroll, 0, 0, 1}},
         1},
        {"a high-resolution wheel, the rest carried past a notch",
         {Adopt(First), Wheel(First, -50), Wheel(First, -50), Wheel(First, -50), Wheel(First, -50),
          Wheel(First, -40)},
         {{Kind::Scroll, 0, 0, -1}, {Kind::Scroll, 0, 0, -1}},
         1},
        {"turned back before a notch",
         {Adopt(First), Wheel(First, 90), Wheel(First, -90), Wheel(First, 90)},
         {},
         1},
        {"each mouse has its own rest",
         {Adopt(First), Adopt(Second), Wheel(First, 60), Wheel(Second, 60), Wheel(First, 60)},
         {{Kind::Scroll, 0, 0, 1}},
         2},
        {"a wheel delta without the wheel flag, and the horizontal wheel",
         {Adopt(First), Wheel(First, Raw::WheelDelta, 0),
          Wheel(First, Raw::WheelDelta, Raw::HorizontalWheel)},
         {},
         1},
        {"a handle back after removal starts without its old rest",
         {Adopt(First), Wheel(First, 100), Remove(First), Arrive(First), Wheel(First, 100)},
         {{Kind::Disconnect, 0, 0, 0}, {Kind::Connect, 1, 0, 0}},
         2},
    };
    for (const Case& test : cases)
    {
        Check(test);
    }
}

// Positions are clamped to 0 to 65535, so 70000 becomes 65535 and -5 becomes 0. Both axes are
// reported for each record, x as item 0 and y as item 1. Unlike in relative motion a zero is
// reported too, since here it is a place and not a lack of movement.
TEST(RawInputTranslator, ReportsAbsolutePointersInWindowsUnitsAndNeverAsMotion)
{
    const Case cases[] = {
        {"a tablet on the primary screen",
         {Adopt(First), Absolute(First, 0, 32768, 100)},
         {{Kind::AbsoluteMotion, 0, 0, 32768}, {Kind::AbsoluteMotion, 0, 1, 100}},
         1},
        {"a remote desktop's pointer over all screens",
         {Adopt(First), Absolute(First, Raw::VirtualDesktop, 65535, 0)},
         {{Kind::AbsoluteMotion, 0, 0, 65535}, {Kind::AbsoluteMotion, 0, 1, 0}},
         1},
        {"positions outside the range",
         {Adopt(First), Absolute(First, 0, 70000, -5)},
         {{Kind::AbsoluteMotion, 0, 0, 65535}, {Kind::AbsoluteMotion, 0, 1, 0}},
         1},
        {"a relative mouse alongside",
         {Adopt(First), Adopt(Second), Absolute(Second, 0, 10, 20), Move(First, 10, 20)},
         {{Kind::AbsoluteMotion, 1, 0, 10},
          {Kind::AbsoluteMotion, 1, 1, 20},
          {Kind::RelativeMotion, 0, 0, 10},
          {Kind::RelativeMotion, 0, 1, 20}},
         2},
    };
    for (const Case& test : cases)
    {
        Check(test);
    }
}
} // namespace
