/*
 * Turns one raw mouse record or device notice at a time into events appended to the caller's
 * vector. Translate is the main path: it finds the record's mouse by handle, announces an unknown
 * one through Arrive, then adds motion, buttons and wheel steps. Adopt, Arrive and Remove share
 * its map of mice, where an entry marked gone keeps its old number but yields no events. The wheel
 * rest kept in each entry is the only thing carried from one record to the next.
 */
#include "input/mousekit/RawInputTranslator.h"

#include <algorithm>
#include <cstdlib>

namespace
{
constexpr int ButtonCount = 5;

bool Has(std::uint16_t flags, std::uint16_t flag)
{
    return (flags & flag) != 0;
}
} // namespace

int RawInputTranslator::Adopt(std::uintptr_t device)
{
    const auto known = mice.find(device);
    return known != mice.end() && !known->second.gone ? known->second.number
                                                      : NewMouse(device).number;
}

void RawInputTranslator::Arrive(std::uintptr_t device, std::vector<MouseEvent>& events)
{
    const auto known = mice.find(device);
    if (device == 0 || (known != mice.end() && !known->second.gone))
    {
        return;
    }
    events.push_back({MouseEventKind::Connect, NewMouse(device).number, 0, 0});
}

void RawInputTranslator::Remove(std::uintptr_t device, std::vector<MouseEvent>& events)
{
    const auto known = mice.find(device);
    if (known == mice.end() || known->second.gone)
    {
        return;
    }
    // The entry is marked, not erased: Translate would take a late record from an erased handle
    // for a new mouse and announce it again.
    known->second.gone = true;
    events.push_back({MouseEventKind::Disconnect, known->second.number, 0, 0});
}

void RawInputTranslator::Translate(const RawMouseRecord& record, std::vector<MouseEvent>& events)
{
    if (record.device == 0)
    {
        return;
    }
    auto known = mice.find(record.device);
    if (known == mice.end())
    {
        // Puts the Connect ahead of the record's own events. The handle is neither 0 nor known
        // here, so Arrive is sure to add it and the second lookup succeeds.
        Arrive(record.device, events);
        known = mice.find(record.device);
    }
    Mouse& mouse = known->second;
    if (mouse.gone)
    {
        return;
    }
    AddMotion(record, mouse.number, events);
    AddButtons(record.buttonFlags, mouse.number, events);
    if (Has(record.buttonFlags, RawInput::Wheel))
    {
        AddWheel(static_cast<std::int16_t>(record.buttonData), mouse, events);
    }
}

// Every number is new: a handle seen before gets a fresh record, its wheel rest included.
RawInputTranslator::Mouse& RawInputTranslator::NewMouse(std::uintptr_t device)
{
    Mouse& mouse = mice[device];
    // Overwrites a removed mouse's entry too, which clears its gone mark.
    mouse = Mouse{next++, false, 0};
    return mouse;
}

void RawInputTranslator::AddMotion(const RawMouseRecord& record, int number,
                                   std::vector<MouseEvent>& events)
{
    if (Has(record.flags, RawInput::MoveAbsolute))
    {
        // Both axes are reported even at 0, which is a position here and not a lack of motion.
        events.push_back({MouseEventKind::AbsoluteMotion, number, 0,
                          std::clamp(record.lastX, 0, RawInput::AbsoluteRange)});
        events.push_back({MouseEventKind::AbsoluteMotion, number, 1,
                          std::clamp(record.lastY, 0, RawInput::AbsoluteRange)});
        return;
    }
    if (record.lastX != 0)
    {
        events.push_back({MouseEventKind::RelativeMotion, number, 0, record.lastX});
    }
    if (record.lastY != 0)
    {
        events.push_back({MouseEventKind::RelativeMotion, number, 1, record.lastY});
    }
}

// A record may carry a press and a release of the same button when a click was quicker
// than the reports: the press comes first, so the click is not lost.
void RawInputTranslator::AddButtons(std::uint16_t buttonFlags, int number,
                                    std::vector<MouseEvent>& events)
{
    for (int button = 0; button < ButtonCount; ++button)
    {
        // Each button's two bits lie two places above the previous button's: for button 1, 0x0001
        // << 2 gives 0x0004, RightButtonDown, and 0x0002 << 2 gives 0x0008, RightButtonUp.
        const auto down = static_cast<std::uint16_t>(RawInput::LeftButtonDown << (2 * button));
        const auto up = static_cast<std::uint16_t>(RawInput::LeftButtonUp << (2 * button));
        if (Has(buttonFlags, down))
        {
            events.push_back({MouseEventKind::Button, number, button, 1});
        }
        if (Has(buttonFlags, up))
        {
            events.push_back({MouseEventKind::Button, number, button, 0});
        }
    }
}

void RawInputTranslator::AddWheel(std::int16_t delta, Mouse& mouse, std::vector<MouseEvent>& events)
{
    mouse.wheel += delta;
    // Division rounds toward zero, so the rest keeps its sign: deltas of 50, 50 and 50 add up to
    // 150, giving one notch and a rest of 30, while -150 gives -1 and -30.
    const int notches = mouse.wheel / RawInput::WheelDelta;
    mouse.wheel -= notches * RawInput::WheelDelta;
    for (int step = 0; step < std::abs(notches); ++step)
    {
        events.push_back({MouseEventKind::Scroll, mouse.number, 0, notches > 0 ? 1 : -1});
    }
}
