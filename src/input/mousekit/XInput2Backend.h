#pragma once

#include "input/DeviceSurvey.h"
#include "input/mousekit/MouseBackend.h"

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
// number.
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
        int id = 0; // the X device id
        std::string name;
        bool gone = false;
        std::array<bool, 2> absolute{};
        std::array<double, 2> remainder{}; // motion below one count, kept for the next event
    };

    bool Connect();
    bool HasUsableXInput();
    void FindMice();
    // Takes the device (an XIDeviceInfo) as the next mouse when it counts as one.
    bool AddIfMouse(const void* info);
    void SelectEvents();
    void ReadOneEvent();
    void OnRawEvent(int type, const void* data);
    void OnHierarchyEvent(const void* data);
    void OnDeviceChange(int deviceId, int flags);
    void OnDeviceGone(int deviceId);
    void OnDeviceArrived(int deviceId);
    void OnMotion(int number, int axis, double value);
    void OnButton(int number, int button, bool pressed, bool emulated);
    int MouseNumber(int deviceId) const;

    bool includeVirtual;
    _XDisplay* display = nullptr;
    int xinputOpcode = 0;
    bool xwayland = false;
    std::string diagnosis;
    std::vector<Mouse> mice;
    std::deque<MouseEvent> queue;
};
