#pragma once

#include "input/mousekit/MouseEvent.h"

#include <cstdint>
#include <map>
#include <vector>

// The values Windows gives the fields of its Raw Input mouse records (winuser.h), kept
// here so that the translation builds and is tested without Windows headers. The
// Windows backend, which includes that header, is the place to check each of them
// against it with a static_assert.
namespace RawInput
{
// usFlags
constexpr std::uint16_t MoveAbsolute = 0x0001;   // MOUSE_MOVE_ABSOLUTE
constexpr std::uint16_t VirtualDesktop = 0x0002; // MOUSE_VIRTUAL_DESKTOP
// usButtonFlags: a down and an up bit per button, left, right, middle, 4 and 5 in turn
constexpr std::uint16_t LeftButtonDown = 0x0001;   // RI_MOUSE_LEFT_BUTTON_DOWN
constexpr std::uint16_t LeftButtonUp = 0x0002;     // RI_MOUSE_LEFT_BUTTON_UP
constexpr std::uint16_t RightButtonDown = 0x0004;  // RI_MOUSE_RIGHT_BUTTON_DOWN
constexpr std::uint16_t RightButtonUp = 0x0008;    // RI_MOUSE_RIGHT_BUTTON_UP
constexpr std::uint16_t MiddleButtonDown = 0x0010; // RI_MOUSE_MIDDLE_BUTTON_DOWN
constexpr std::uint16_t MiddleButtonUp = 0x0020;   // RI_MOUSE_MIDDLE_BUTTON_UP
constexpr std::uint16_t Button4Down = 0x0040;      // RI_MOUSE_BUTTON_4_DOWN
constexpr std::uint16_t Button4Up = 0x0080;        // RI_MOUSE_BUTTON_4_UP
constexpr std::uint16_t Button5Down = 0x0100;      // RI_MOUSE_BUTTON_5_DOWN
constexpr std::uint16_t Button5Up = 0x0200;        // RI_MOUSE_BUTTON_5_UP
constexpr std::uint16_t Wheel = 0x0400;            // RI_MOUSE_WHEEL
constexpr std::uint16_t HorizontalWheel = 0x0800;  // RI_MOUSE_HWHEEL
// usButtonData with Wheel: a signed delta; one notch of a classic wheel is this much.
constexpr int WheelDelta = 120; // WHEEL_DELTA
// lLastX/lLastY of an absolute record run from 0 to this, whatever the screen.
constexpr int AbsoluteRange = 65535;
} // namespace RawInput

// What one WM_INPUT record of a mouse carries: the RAWINPUTHEADER's device and the
// RAWMOUSE fields the game uses.
struct RawMouseRecord
{
    std::uintptr_t device = 0;     // hDevice
    std::uint16_t flags = 0;       // usFlags
    std::uint16_t buttonFlags = 0; // usButtonFlags
    std::uint16_t buttonData = 0;  // usButtonData
    std::int32_t lastX = 0;        // lLastX
    std::int32_t lastY = 0;        // lLastY
};

// Turns Windows' Raw Input mouse records and device notices into the kit's events. Every
// device handle gets a number in the order it arrives; a number is never given twice, so
// a handle that comes back after its removal (Windows may hand out the same one again)
// is a new mouse with a new number, as when a mouse is plugged in again on Linux.
//
// Relative records become RelativeMotion in device counts. Absolute records (tablets,
// touch screens, a remote desktop's pointer) become AbsoluteMotion in Windows' own
// 0..65535 units, relative to the primary screen or, with VirtualDesktop, to all screens:
// such a pointer follows the system cursor rather than a hand on a mouse, so it must not
// steer a robot, and the game ignores AbsoluteMotion. The wheel reports whole notches
// (+1 away from the player), keeping what is left of a finer wheel's deltas for the next
// record. Records whose handle is 0 come from programs injecting input, not from a
// mouse, and are left out.
class RawInputTranslator
{
public:
    // A mouse found when the kit starts: the next number, without an event (the kit
    // reports those by their count). A handle it knows already keeps its number.
    int Adopt(std::uintptr_t device);
    // Windows announces a mouse (GIDC_ARRIVAL): a handle not known yet, or one known
    // only as removed, gets the next number and a Connect. Windows also announces the
    // mice already present when the kit registers for notices; those stay as they are.
    void Arrive(std::uintptr_t device, std::vector<MouseEvent>& events);
    // Windows says the mouse is gone (GIDC_REMOVAL): one Disconnect, and its later
    // records are ignored until the handle is announced again.
    void Remove(std::uintptr_t device, std::vector<MouseEvent>& events);
    // The events of one record, in the order they happened: motion, then buttons, then
    // the wheel. A record from a handle never announced arrives as a hot-plugged mouse.
    void Translate(const RawMouseRecord& record, std::vector<MouseEvent>& events);

    // The numbers given so far.
    int Count() const { return next; }

private:
    struct Mouse
    {
        int number = 0;
        bool gone = false;
        int wheel = 0; // the wheel's delta below one notch, carried to the next record
    };

    Mouse& NewMouse(std::uintptr_t device);
    static void AddMotion(const RawMouseRecord& record, int number,
                          std::vector<MouseEvent>& events);
    static void AddButtons(std::uint16_t buttonFlags, int number, std::vector<MouseEvent>& events);
    static void AddWheel(std::int16_t delta, Mouse& mouse, std::vector<MouseEvent>& events);

    std::map<std::uintptr_t, Mouse> mice; // by handle; a removed handle stays until it returns
    int next = 0;
};
