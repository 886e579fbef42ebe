#pragma once

#include "input/DeviceSurvey.h"
#include "input/mousekit/MouseBackend.h"
#include "input/mousekit/TickTimeline.h"
#include "input/mousekit/XDeviceIds.h"

#include <array>
#include <deque>
#include <string>
#include <vector>

// Xlib's display, kept opaque so that its macros stay out of the game's code.
struct _XDisplay;

// Reads every mouse of an X11 session separately through the raw events of XInput 2.1
// or later. It has its own connection to the X server, so it neither disturbs nor
// depends on the window's, and as the raw events are taken from the root window they
// keep coming while the game's window is not focused. A mouse plugged in later (or
// enabled again) is picked up from the server's device hierarchy events under the next
// number; as the server reuses the ids of devices that are gone, every device is known by
// its id and when it got it (XDeviceIds), never by its id alone.
class XInput2Backend : public MouseBackend
{
public:
    // Devices made by XTEST (test tools, remote desktops) are left out unless asked for:
    // no hand moves them, but tests drive nothing else.
    explicit XInput2Backend(bool includeVirtualDevices = false);
    ~XInput2Backend() override;
    XInput2Backend(const XInput2Backend&) = delete;
    XInput2Backend& operator=(const XInput2Backend&) = delete;

    int Init() override;
    std::string DeviceName(int device) const override;
    bool Poll(MouseEvent& event) override;
    void Quit() override;
    std::string Diagnosis() const override;

    // True when the X server is XWayland, which merges all mice into one pointer.
    bool IsXWayland() const { return xwayland; }

    // Every pointer of the X server DISPLAY names, whether the game reads it as a mouse
    // (with or without the virtual devices) and what the player can do when it does not;
    // keeps no connection open.
    static DeviceSurvey Survey(bool includeVirtualDevices);

private:
    struct Mouse
    {
        XDeviceIds::Device device;
        std::string name;
        bool gone = false;
        std::array<bool, 2> absolute{};
        std::array<double, 2> remainder{}; // motion below one count, kept for the next event
    };

    // An event read from the server and not yet handled: raw input of a device, or a device
    // arriving or going, as the hierarchy event said.
    struct Pending
    {
        enum class What
        {
            Raw,
            Arrival,
            Departure,
        };
        What what = What::Raw;
        XDeviceIds::Device device;
        int type = 0;     // of a raw event
        EventTime time{}; // when the server stamped it, on the game's timeline
        int detail = 0;
        int flags = 0;
        std::array<bool, 2> hasAxis{};
        std::array<double, 2> axis{};
    };

    bool Connect();
    bool HasUsableXInput();
    void FindMice();
    // Takes the device, listed as `info` (an XIDeviceInfo), as the next mouse.
    void AddMouse(const void* info, const XDeviceIds::Device& device);
    void SelectEvents();
    // Reads every event the server has sent so far into `pending`.
    void ReadWaiting();
    void ReadOneEvent();
    void ReadRawEvent(int type, const void* data);
    void ReadHierarchyEvent(const void* data);
    void Handle(const Pending& input);
    void OnRawEvent(const Pending& raw);
    void OnDeviceGone(const XDeviceIds::Device& device);
    void OnDeviceArrived(const XDeviceIds::Device& device);
    void OnMotion(int number, int axis, double value, EventTime time);
    void OnButton(int number, int button, bool pressed, bool emulated, EventTime time);
    int MouseNumber(const XDeviceIds::Device& device) const;

    bool includeVirtual;
    _XDisplay* display = nullptr;
    int xinputOpcode = 0;
    bool xwayland = false;
    std::string diagnosis;
    // Events the server sent before this request were answered by the mouse list already.
    unsigned long listedAt = 0;
    XDeviceIds ids;
    std::vector<Mouse> mice;
    std::deque<Pending> pending;
    TickTimeline serverTime;
    std::deque<MouseEvent> queue;
};
