// Checks on a running Windows (or Wine) that the mouse kit's Raw Input backend registers its
// hidden window and receives the mice's messages: it starts the backend, hands it notices of
// a mouse plugged in and out, says "listening", and then waits for motion and a click of a
// mouse, which scripts/rawinput-wine-check makes with the X pointer. Exit code 0 when everything
// arrived, 1 otherwise, with a line saying what was missing.
#include "input/mousekit/RawInputBackend.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <chrono>
#include <iostream>
#include <string>
#include <thread>
#include <windows.h>

namespace
{
const char* KindName(MouseEventKind kind)
{
    switch (kind)
    {
    case MouseEventKind::RelativeMotion:
        return "RelativeMotion";
    case MouseEventKind::AbsoluteMotion:
        return "AbsoluteMotion";
    case MouseEventKind::Button:
        return "Button";
    case MouseEventKind::Scroll:
        return "Scroll";
    case MouseEventKind::Disconnect:
        return "Disconnect";
    case MouseEventKind::Connect:
        return "Connect";
    }
    return "?";
}

HWND FindKitWindow()
{
    return FindWindowExW(HWND_MESSAGE, nullptr, RawInputBackend::WindowClass,
                         RawInputBackend::WindowTitle);
}

// The mouse registration this program holds: its flags and target window, or none.
bool RegisteredForMice(DWORD& flags, HWND& target)
{
    RAWINPUTDEVICE devices[8];
    UINT count = 8;
    const UINT listed = GetRegisteredRawInputDevices(devices, &count, sizeof(RAWINPUTDEVICE));
    for (UINT index = 0; listed != static_cast<UINT>(-1) && index < listed; ++index)
    {
        if (devices[index].usUsagePage == 1 && devices[index].usUsage == 2)
        {
            flags = devices[index].dwFlags;
            target = devices[index].hwndTarget;
            return true;
        }
    }
    return false;
}

void PrintSurvey()
{
    const DeviceSurvey survey = RawInputBackend::Survey();
    std::cout << "listed by Windows: " << survey.devices.size() << " mouse device(s)\n";
    for (const SurveyedDevice& device : survey.devices)
    {
        std::cout << "  " << (device.readable ? "read " : "left out ") << device.where << "  "
                  << device.name << "\n";
    }
}

bool CheckRegistration(int count, const RawInputBackend& kit)
{
    std::cout << "mice found at start: " << count << "\n";
    for (int mouse = 0; mouse < count; ++mouse)
    {
        std::cout << "  " << mouse << ": " << kit.DeviceName(mouse) << "\n";
    }
    const HWND window = FindKitWindow();
    DWORD flags = 0;
    HWND target = nullptr;
    const bool registered = RegisteredForMice(flags, target);
    std::cout << "hidden window: " << (window ? "found" : "MISSING")
              << "; registration: " << (registered ? "found" : "MISSING") << ", flags 0x"
              << std::hex << flags << std::dec << ", target "
              << (target == window ? "the hidden window" : "ANOTHER") << "\n";
    return window != nullptr && registered && target == window &&
           flags == (RIDEV_INPUTSINK | RIDEV_DEVNOTIFY);
}

struct Seen
{
    bool mouse = false; // a mouse at start or a Connect
    bool motion = false;
    bool press = false;
    bool release = false;
    bool stamped = true;

    bool All() const { return mouse && motion && press && release; }
};

void Note(const MouseEvent& event, Seen& seen)
{
    std::cout << "  event " << KindName(event.kind) << " mouse " << event.device << " item "
              << event.item << " value " << event.value;
    if (event.time)
    {
        const auto age = std::chrono::steady_clock::now().time_since_epoch() - *event.time;
        std::cout << ", stamped "
                  << std::chrono::duration_cast<std::chrono::milliseconds>(age).count()
                  << " ms before the poll";
    }
    std::cout << "\n";
    seen.stamped = seen.stamped && event.time.has_value();
    seen.mouse = seen.mouse || event.kind == MouseEventKind::Connect;
    seen.motion = seen.motion || event.kind == MouseEventKind::RelativeMotion;
    seen.press = seen.press || (event.kind == MouseEventKind::Button && event.value == 1);
    seen.release = seen.release || (event.kind == MouseEventKind::Button && event.value == 0);
}

// A plain window over the whole screen, as the game's: Wine passes the X pointer's input on
// only while it is over a window of Wine's.
HWND OpenGameWindow()
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = &DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"RawInputCheckWindow";
    RegisterClassExW(&windowClass);
    const HWND window =
        CreateWindowExW(0, windowClass.lpszClassName, L"Raw Input check", WS_POPUP | WS_VISIBLE, 0,
                        0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr,
                        nullptr, windowClass.hInstance, nullptr);
    return window;
}

// Every message of the thread, the kit's window's included, as the game's window loop
// handles them before the kit's poll.
void PumpEverything()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
    {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Polls once a frame, as the game does, until everything arrived or the time is up. Every
// second frame the thread's whole message queue is handled first, so the kit's messages
// come both through its own poll and through another loop's dispatch.
Seen Listen(RawInputBackend& kit, Seen seen, std::chrono::seconds patience)
{
    const auto end = std::chrono::steady_clock::now() + patience;
    for (int frame = 0; !seen.All() && std::chrono::steady_clock::now() < end; ++frame)
    {
        if (frame % 2 == 0)
        {
            PumpEverything();
        }
        MouseEvent event;
        while (kit.Poll(event))
        {
            Note(event, seen);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    return seen;
}

const char* Change(WPARAM change)
{
    return change == GIDC_ARRIVAL ? "arrival" : "removal";
}

// A mouse plugged in, pulled out and plugged in again, as Windows announces it to the kit's
// window. The first notice is dispatched by the game's loop, the others by the kit's own poll.
bool CheckNotices(RawInputBackend& kit, int count)
{
    struct Notice
    {
        WPARAM change;
        bool throughGameLoop;
        MouseEventKind kind;
        int device;
    };
    const Notice notices[] = {
        {GIDC_ARRIVAL, true, MouseEventKind::Connect, count},
        {GIDC_REMOVAL, false, MouseEventKind::Disconnect, count},
        {GIDC_ARRIVAL, false, MouseEventKind::Connect, count + 1},
    };
    // No device has this handle: Windows knows no name for it.
    const auto plugged = static_cast<LPARAM>(0x7e57);
    bool passed = true;
    for (const Notice& notice : notices)
    {
        PostMessageW(FindKitWindow(), WM_INPUT_DEVICE_CHANGE, notice.change, plugged);
        if (notice.throughGameLoop)
        {
            PumpEverything();
        }
        // The real mouse may have said something meanwhile (Wine moves the pointer onto the
        // new window): shown, but only what comes after "listening" counts.
        bool right = false;
        MouseEvent event;
        while (kit.Poll(event))
        {
            const bool announced = event.kind == notice.kind && event.device == notice.device &&
                                   event.time.has_value();
            right = right || announced;
            if (!announced)
            {
                Seen before;
                Note(event, before);
            }
        }
        std::cout << "notice of " << Change(notice.change) << ": " << (right ? "" : "NOT ")
                  << KindName(notice.kind) << " of mouse " << notice.device << "\n";
        passed = passed && right;
    }
    const bool unnamed = kit.DeviceName(count) == MouseBackend::UnnamedDevice;
    std::cout << "name of the plugged mouse: " << kit.DeviceName(count) << "\n";
    return passed && unnamed;
}

std::string Missing(const Seen& seen)
{
    std::string missing;
    missing += seen.mouse ? "" : " a mouse";
    missing += seen.motion ? "" : " RelativeMotion";
    missing += seen.press ? "" : " a press";
    missing += seen.release ? "" : " a release";
    missing += seen.stamped ? "" : " time stamps";
    return missing;
}
} // namespace

int main()
{
    PrintSurvey();
    const HWND gameWindow = OpenGameWindow();
    std::cout << "game's window: " << (gameWindow ? "open" : "MISSING") << "\n";
    RawInputBackend kit;
    const int count = kit.Init();
    if (!kit.Diagnosis().empty())
    {
        std::cout << "diagnosis: " << kit.Diagnosis() << "\n";
    }
    const bool registered = CheckRegistration(count, kit);
    const bool noticed = CheckNotices(kit, count);
    std::cout << "listening" << std::endl;
    Seen seen;
    seen.mouse = count > 0;
    seen = Listen(kit, seen, std::chrono::seconds(30));
    kit.Quit();
    DestroyWindow(gameWindow);
    DWORD flags = 0;
    HWND target = nullptr;
    const bool released = FindKitWindow() == nullptr && !RegisteredForMice(flags, target);
    std::cout << "after shutdown: " << (released ? "window and registration gone" : "LEFT BEHIND")
              << "\n";
    const std::string missing = Missing(seen);
    if (registered && noticed && released && missing.empty())
    {
        std::cout << "Raw Input check passed\n";
        return 0;
    }
    std::cout << "Raw Input check FAILED:" << (registered ? "" : " registration")
              << (noticed ? "" : " device notices") << missing << (released ? "" : " shutdown")
              << "\n";
    return 1;
}
