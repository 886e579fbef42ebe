#include "input/mousekit/RawInputBackend.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h, which they build on; mingw-w64's HID header declares no C linkage itself.
extern "C"
{
#include <hidsdi.h>
}
#include <algorithm>
#include <chrono>
#include <cwctype>
#include <setupapi.h>

// The translator keeps Windows' values so that it builds without this header: they must
// stay the same.
static_assert(RawInput::MoveAbsolute == MOUSE_MOVE_ABSOLUTE);
static_assert(RawInput::VirtualDesktop == MOUSE_VIRTUAL_DESKTOP);
static_assert(RawInput::LeftButtonDown == RI_MOUSE_LEFT_BUTTON_DOWN);
static_assert(RawInput::LeftButtonUp == RI_MOUSE_LEFT_BUTTON_UP);
static_assert(RawInput::RightButtonDown == RI_MOUSE_RIGHT_BUTTON_DOWN);
static_assert(RawInput::RightButtonUp == RI_MOUSE_RIGHT_BUTTON_UP);
static_assert(RawInput::MiddleButtonDown == RI_MOUSE_MIDDLE_BUTTON_DOWN);
static_assert(RawInput::MiddleButtonUp == RI_MOUSE_MIDDLE_BUTTON_UP);
static_assert(RawInput::Button4Down == RI_MOUSE_BUTTON_4_DOWN);
static_assert(RawInput::Button4Up == RI_MOUSE_BUTTON_4_UP);
static_assert(RawInput::Button5Down == RI_MOUSE_BUTTON_5_DOWN);
static_assert(RawInput::Button5Up == RI_MOUSE_BUTTON_5_UP);
static_assert(RawInput::Wheel == RI_MOUSE_WHEEL);
static_assert(RawInput::HorizontalWheel == RI_MOUSE_HWHEEL);
static_assert(RawInput::WheelDelta == WHEEL_DELTA);
// A mouse record's handle travels as a plain number.
static_assert(sizeof(std::uintptr_t) == sizeof(HANDLE));

namespace
{
// The HID usage of a mouse: generic desktop page, mouse usage.
constexpr USHORT GenericDesktopPage = 0x01;
constexpr USHORT MouseUsage = 0x02;
// What Windows' own driver of a remote desktop's virtual mouse is called in its device path.
constexpr const wchar_t* RemoteDesktopMouse = L"RDP_MOU";
// The longest string a HID device can hold, with its terminating zero.
constexpr std::size_t HidStringLength = 127;

constexpr UINT Failed = static_cast<UINT>(-1);

HANDLE ToHandle(std::uintptr_t device)
{
    return reinterpret_cast<HANDLE>(device);
}

std::uintptr_t ToNumber(HANDLE device)
{
    return reinterpret_cast<std::uintptr_t>(device);
}

std::string Utf8(const wchar_t* text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1)
    {
        return {};
    }
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
    utf8.pop_back(); // the terminating zero
    return utf8;
}

// The device's path, as CreateFileW and SetupDi take it; empty when Windows gives none.
std::wstring DevicePath(HANDLE device)
{
    UINT length = 0;
    if (GetRawInputDeviceInfoW(device, RIDI_DEVICENAME, nullptr, &length) != 0 || length == 0)
    {
        return {};
    }
    std::wstring path(length, L'\0');
    if (GetRawInputDeviceInfoW(device, RIDI_DEVICENAME, path.data(), &length) == Failed)
    {
        return {};
    }
    path.resize(std::wcslen(path.c_str()));
    // Some versions of Windows begin the path with "\??\" where CreateFileW needs "\\?\".
    if (path.rfind(L"\\??\\", 0) == 0)
    {
        path[1] = L'\\';
    }
    return path;
}

bool IsRemoteDesktopMouse(std::wstring path)
{
    std::transform(path.begin(), path.end(), path.begin(),
                   [](wchar_t c) { return static_cast<wchar_t>(std::towupper(c)); });
    return path.find(RemoteDesktopMouse) != std::wstring::npos;
}

// The maker's own name of the product, as a USB or Bluetooth mouse holds it. Asking needs no
// access to the device, which Windows keeps for itself.
std::string HidProductName(const std::wstring& path)
{
    const HANDLE file = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
    {
        return {};
    }
    wchar_t product[HidStringLength] = {};
    const bool named = HidD_GetProductString(file, product, sizeof(product) - sizeof(wchar_t));
    CloseHandle(file);
    return named ? Utf8(product) : std::string();
}

std::string RegistryText(HDEVINFO set, SP_DEVINFO_DATA& info, DWORD property)
{
    wchar_t text[256] = {};
    return SetupDiGetDeviceRegistryPropertyW(set, &info, property, nullptr,
                                             reinterpret_cast<BYTE*>(text),
                                             sizeof(text) - sizeof(wchar_t), nullptr)
               ? Utf8(text)
               : std::string();
}

// The name the device's driver gave it in the registry, for mice without HID strings
// (PS/2, a touchpad on the system's own bus).
std::string RegistryName(const std::wstring& path)
{
    const HDEVINFO set = SetupDiCreateDeviceInfoList(nullptr, nullptr);
    if (set == INVALID_HANDLE_VALUE)
    {
        return {};
    }
    SP_DEVICE_INTERFACE_DATA interfaceData{};
    interfaceData.cbSize = sizeof(interfaceData);
    SP_DEVINFO_DATA info{};
    info.cbSize = sizeof(info);
    std::string name;
    if (SetupDiOpenDeviceInterfaceW(set, path.c_str(), 0, &interfaceData) &&
        SetupDiGetDeviceInterfaceDetailW(set, &interfaceData, nullptr, 0, nullptr, &info) ==
            FALSE &&
        GetLastError() == ERROR_INSUFFICIENT_BUFFER)
    {
        name = RegistryText(set, info, SPDRP_FRIENDLYNAME);
        if (name.empty())
        {
            name = RegistryText(set, info, SPDRP_DEVICEDESC);
        }
    }
    SetupDiDestroyDeviceInfoList(set);
    return name;
}

// The product's own name where the device holds one, else its driver's, else none.
std::string ReadableName(const std::wstring& path)
{
    if (path.empty())
    {
        return MouseBackend::UnnamedDevice;
    }
    std::string name = HidProductName(path);
    if (name.empty())
    {
        name = RegistryName(path);
    }
    return name.empty() ? MouseBackend::UnnamedDevice : name;
}

// The mice Windows lists now, in its order.
std::vector<HANDLE> ListedMice()
{
    std::vector<RAWINPUTDEVICELIST> devices;
    UINT count = 0;
    // A device may arrive between asking for the count and for the list: ask again.
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        if (GetRawInputDeviceList(nullptr, &count, sizeof(RAWINPUTDEVICELIST)) != 0)
        {
            return {};
        }
        devices.resize(count);
        const UINT listed =
            GetRawInputDeviceList(devices.data(), &count, sizeof(RAWINPUTDEVICELIST));
        if (listed != Failed)
        {
            devices.resize(listed);
            break;
        }
        devices.clear();
    }
    std::vector<HANDLE> mice;
    for (const RAWINPUTDEVICELIST& device : devices)
    {
        if (device.dwType == RIM_TYPEMOUSE)
        {
            mice.push_back(device.hDevice);
        }
    }
    return mice;
}

// Wine hands every mouse of the X server to programs as one Raw Input device.
bool RunsUnderWine()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

constexpr const char* WineNote =
    "Wine hands every mouse to the game as one: all of them steer the same robot.";

EventTime Now()
{
    return std::chrono::steady_clock::now().time_since_epoch();
}
} // namespace

struct RawInputBackend::WindowProcedure
{
    static LRESULT CALLBACK Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_NCCREATE)
        {
            const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            SetWindowLongPtrW(window, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
        }
        auto* backend =
            reinterpret_cast<RawInputBackend*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (backend != nullptr && message == WM_INPUT)
        {
            backend->OnInput(reinterpret_cast<void*>(lParam));
            // Windows frees the record's buffer in the default handling.
        }
        else if (backend != nullptr && message == WM_INPUT_DEVICE_CHANGE)
        {
            backend->OnDeviceChange(static_cast<std::uintptr_t>(wParam),
                                    static_cast<std::uintptr_t>(lParam));
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }
};

RawInputBackend::~RawInputBackend()
{
    Quit();
}

int RawInputBackend::Init()
{
    Quit();
    if (!OpenWindow())
    {
        diagnosis = "Windows refused the mouse kit its message window (error " +
                    std::to_string(GetLastError()) + ").";
        return 0;
    }
    AdoptListedMice();
    if (!Register())
    {
        diagnosis = "Windows refused to hand the mice's input to the game (error " +
                    std::to_string(GetLastError()) + ").";
        return 0;
    }
    if (translator.Count() == 0)
    {
        diagnosis = "Windows lists no mouse: plug one in and start the game again.";
    }
    else if (RunsUnderWine())
    {
        diagnosis = WineNote;
    }
    return translator.Count();
}

bool RawInputBackend::OpenWindow()
{
    const HINSTANCE program = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = &WindowProcedure::Handle;
    windowClass.hInstance = program;
    windowClass.lpszClassName = WindowClass;
    // Another kit of this program may have registered the class already: it is the same.
    if (RegisterClassExW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
    {
        return false;
    }
    window = CreateWindowExW(0, WindowClass, WindowTitle, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                             program, this);
    return window != nullptr;
}

// For every mouse, whichever window has the focus, with notices of mice coming and going.
bool RawInputBackend::Register()
{
    RAWINPUTDEVICE mice{};
    mice.usUsagePage = GenericDesktopPage;
    mice.usUsage = MouseUsage;
    mice.dwFlags = RIDEV_INPUTSINK | RIDEV_DEVNOTIFY;
    mice.hwndTarget = window;
    registered = RegisterRawInputDevices(&mice, 1, sizeof(mice)) != FALSE;
    return registered;
}

void RawInputBackend::AdoptListedMice()
{
    for (const HANDLE device : ListedMice())
    {
        const std::wstring path = DevicePath(device);
        const bool remote = IsRemoteDesktopMouse(path);
        leftOut[ToNumber(device)] = remote;
        if (remote)
        {
            continue;
        }
        const auto number = static_cast<std::size_t>(translator.Adopt(ToNumber(device)));
        names.resize(std::max(names.size(), number + 1), UnnamedDevice);
        names[number] = ReadableName(path);
    }
}

std::string RawInputBackend::DeviceName(int device) const
{
    return device >= 0 && static_cast<std::size_t>(device) < names.size()
               ? names[static_cast<std::size_t>(device)]
               : UnnamedDevice;
}

bool RawInputBackend::Poll(MouseEvent& event)
{
    if (queue.empty())
    {
        Pump();
    }
    if (queue.empty())
    {
        return false;
    }
    event = queue.front();
    queue.pop_front();
    return true;
}

void RawInputBackend::Pump()
{
    MSG message;
    while (window != nullptr && PeekMessageW(&message, window, 0, 0, PM_REMOVE))
    {
        DispatchMessageW(&message);
    }
}

void RawInputBackend::OnInput(void* input)
{
    RAWINPUT data{};
    UINT size = sizeof(data);
    if (GetRawInputData(static_cast<HRAWINPUT>(input), RID_INPUT, &data, &size,
                        sizeof(RAWINPUTHEADER)) == Failed ||
        data.header.dwType != RIM_TYPEMOUSE)
    {
        return;
    }
    const RAWMOUSE& mouse = data.data.mouse;
    const std::uintptr_t device = ToNumber(data.header.hDevice);
    // A pointer across the whole virtual desktop is a remote desktop's, whatever its name.
    if ((mouse.usFlags & MOUSE_VIRTUAL_DESKTOP) != 0 || LeftOut(device))
    {
        return;
    }
    RawMouseRecord record;
    record.device = device;
    record.flags = mouse.usFlags;
    record.buttonFlags = mouse.usButtonFlags;
    record.buttonData = mouse.usButtonData;
    record.lastX = mouse.lLastX;
    record.lastY = mouse.lLastY;
    std::vector<MouseEvent> fresh;
    translator.Translate(record, fresh);
    Queue(fresh, device);
}

void RawInputBackend::OnDeviceChange(std::uintptr_t change, std::uintptr_t device)
{
    std::vector<MouseEvent> fresh;
    if (change == GIDC_ARRIVAL && !LeftOut(device))
    {
        translator.Arrive(device, fresh);
    }
    else if (change == GIDC_REMOVAL)
    {
        translator.Remove(device, fresh);
        // Windows may give the handle to another device later.
        leftOut.erase(device);
    }
    Queue(fresh, device);
}

bool RawInputBackend::LeftOut(std::uintptr_t device)
{
    if (device == 0)
    {
        return false; // the translator leaves out injected input itself
    }
    const auto judged = leftOut.find(device);
    if (judged != leftOut.end())
    {
        return judged->second;
    }
    return leftOut[device] = IsRemoteDesktopMouse(DevicePath(ToHandle(device)));
}

void RawInputBackend::Queue(std::vector<MouseEvent>& fresh, std::uintptr_t device)
{
    if (fresh.empty())
    {
        return;
    }
    // The message's time is read only now: nothing is stamped for messages that bring no event.
    const EventTime time = messageTime.Map(static_cast<std::uint32_t>(GetMessageTime()), Now());
    for (MouseEvent& event : fresh)
    {
        if (event.kind == MouseEventKind::Connect)
        {
            const auto number = static_cast<std::size_t>(event.device);
            names.resize(std::max(names.size(), number + 1), UnnamedDevice);
            names[number] = ReadableName(DevicePath(ToHandle(device)));
        }
        event.time = time;
        queue.push_back(event);
    }
}

void RawInputBackend::Quit()
{
    if (registered)
    {
        RAWINPUTDEVICE mice{};
        mice.usUsagePage = GenericDesktopPage;
        mice.usUsage = MouseUsage;
        mice.dwFlags = RIDEV_REMOVE;
        mice.hwndTarget = nullptr; // as RIDEV_REMOVE requires
        RegisterRawInputDevices(&mice, 1, sizeof(mice));
        registered = false;
    }
    if (window != nullptr)
    {
        DestroyWindow(window);
        window = nullptr;
        // Fails harmlessly while another kit of this program still has a window of the class.
        UnregisterClassW(WindowClass, GetModuleHandleW(nullptr));
    }
    diagnosis.clear();
    translator = RawInputTranslator();
    leftOut.clear();
    names.clear();
    messageTime = TickTimeline();
    queue.clear();
}

DeviceSurvey RawInputBackend::Survey()
{
    DeviceSurvey survey;
    survey.backend = "Raw Input";
    for (const HANDLE device : ListedMice())
    {
        const std::wstring path = DevicePath(device);
        SurveyedDevice mouse;
        mouse.name = ReadableName(path);
        mouse.where = path.empty() ? "(no device path)" : Utf8(path.c_str());
        mouse.readable = !IsRemoteDesktopMouse(path);
        if (!mouse.readable)
        {
            mouse.handMoved = false;
            mouse.fix = "Nothing to do: it is a remote desktop's pointer, which follows the "
                        "system cursor, never a hand.";
        }
        survey.devices.push_back(mouse);
    }
    if (!survey.devices.empty() && RunsUnderWine())
    {
        survey.note = WineNote;
    }
    return survey;
}
