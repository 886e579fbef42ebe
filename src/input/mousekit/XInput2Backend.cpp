#include "input/mousekit/XInput2Backend.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
// The XTEST slave of the core pointer: only XTEST requests ever move it, never a hand.
constexpr const char* CoreXTestPointer = "Virtual core XTEST pointer";
constexpr const char* XWaylandDevicePrefix = "xwayland-";
// Far beyond any motion or position a device reports; keeps hostile values inside an int.
constexpr double MaxValue = 1 << 20;

constexpr const char* NoDisplay = "No X11 display could be opened: reading each mouse on its own "
                                  "through XInput2 needs an X11 session.";
constexpr const char* NoDisplayVariable =
    "No X11 display: XInput2 needs an X11 session (DISPLAY is not set).";
constexpr const char* NoXInput =
    "The X server has no XInput extension, so the mice cannot be told apart: use an X server "
    "with XInput 2.1 or later, or the evdev backend (join the 'input' group).";
constexpr const char* XWaylandNote =
    "The game runs under XWayland, where all mice arrive as one: for one robot per mouse, log in "
    "to an X11 session, or let the game read the mice directly through evdev (install the game's "
    "udev rule 70-tinkerfell-mice.rules and replug the mice, or join the 'input' group).";
constexpr const char* NoMouse = "The X server reports no mouse: plug one in and start again.";

std::string NoDisplayOpened(const char* name)
{
    return std::string("No X11 display: XInput2 needs an X11 session (DISPLAY=") + name +
           " cannot be opened).";
}

std::string OldXInput(int major, int minor)
{
    return "The X server offers only XInput " + std::to_string(major) + "." +
           std::to_string(minor) +
           ", whose raw events stop whenever another program grabs the mouse: use an X server "
           "with XInput 2.1 or later, or the evdev backend (join the 'input' group).";
}

// Why the server's XInput cannot tell the mice apart; empty when it can, with the
// extension's opcode in `opcode`.
std::string XInputProblem(Display* display, int& opcode)
{
    int event = 0;
    int error = 0;
    if (!XQueryExtension(display, "XInputExtension", &opcode, &event, &error))
    {
        return NoXInput;
    }
    int major = 2;
    int minor = 2;
    const Status status = XIQueryVersion(display, &major, &minor);
    if (status != Success || major < 2 || (major == 2 && minor < 1))
    {
        return OldXInput(major, minor);
    }
    return {};
}

// The kit's item for an X button: left, right, middle, then the two side buttons.
int ButtonItem(int button)
{
    switch (button)
    {
    case 1:
        return 0;
    case 3:
        return 1;
    case 2:
        return 2;
    case 8:
        return 3;
    case 9:
        return 4;
    default:
        return -1;
    }
}

bool NameStartsWith(const XIDeviceInfo& device, const char* prefix)
{
    return device.name && std::strncmp(device.name, prefix, std::strlen(prefix)) == 0;
}

const XIValuatorClassInfo* Valuator(const XIDeviceInfo& device, int number)
{
    for (int i = 0; device.classes && i < device.num_classes; ++i)
    {
        const XIAnyClassInfo* info = device.classes[i];
        if (info && info->type == XIValuatorClass &&
            reinterpret_cast<const XIValuatorClassInfo*>(info)->number == number)
        {
            return reinterpret_cast<const XIValuatorClassInfo*>(info);
        }
    }
    return nullptr;
}

bool IsAbsolute(const XIDeviceInfo& device, int axis)
{
    const XIValuatorClassInfo* valuator = Valuator(device, axis);
    return valuator && valuator->mode == XIModeAbsolute;
}

bool HasValuators(const XIDeviceInfo& device)
{
    return Valuator(device, 0) || Valuator(device, 1);
}

// XTEST marks the devices it makes with a property. A device that vanished since it was
// listed fails the query and is left out with them.
bool IsVirtualOrGone(Display* display, int deviceId)
{
    const Atom property = XInternAtom(display, "XTEST Device", True);
    if (property == None)
    {
        return false;
    }
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long bytesAfter = 0;
    unsigned char* data = nullptr;
    const Status status = XIGetProperty(display, deviceId, property, 0, 1, False, AnyPropertyType,
                                        &type, &format, &items, &bytesAfter, &data);
    if (data)
    {
        XFree(data);
    }
    return status != Success || type != None;
}

bool IsMouse(Display* display, const XIDeviceInfo& device, bool includeVirtual)
{
    const bool pointer = device.use == XISlavePointer || device.use == XIFloatingSlave;
    if (!pointer || !device.enabled || !HasValuators(device) || !device.name ||
        std::strcmp(device.name, CoreXTestPointer) == 0)
    {
        return false;
    }
    return includeVirtual || !IsVirtualOrGone(display, device.deviceid);
}

// Master pointers (the cursors) and the devices that can move one; keyboards are left out.
bool IsPointer(const XIDeviceInfo& device)
{
    if (device.use == XIMasterPointer || device.use == XISlavePointer)
    {
        return true;
    }
    if (device.use != XIFloatingSlave)
    {
        return false;
    }
    for (int i = 0; device.classes && i < device.num_classes; ++i)
    {
        const XIAnyClassInfo* info = device.classes[i];
        if (info && (info->type == XIValuatorClass || info->type == XIButtonClass))
        {
            return true;
        }
    }
    return false;
}

// The X server's own pointers and those without motion are no one's mouse.
bool HandMoved(const XIDeviceInfo& device)
{
    return device.use != XIMasterPointer &&
           !(device.name && std::strcmp(device.name, CoreXTestPointer) == 0) &&
           HasValuators(device);
}

// What the player can do about a pointer that the game does not read as a mouse.
std::string WhyNotRead(const XIDeviceInfo& device)
{
    if (device.use == XIMasterPointer)
    {
        return "Nothing to do: it is the X server's cursor; the mice that move it are listed on "
               "their own.";
    }
    if (device.name && std::strcmp(device.name, CoreXTestPointer) == 0)
    {
        return "Nothing to do: only programs move it (XTEST), never a hand.";
    }
    if (!device.enabled)
    {
        return "It is switched off in the X server: switch it on with 'xinput enable " +
               std::to_string(device.deviceid) + "'.";
    }
    if (!HasValuators(device))
    {
        return "Nothing to do: it reports no motion.";
    }
    return "Nothing to do for play: programs move it (XTEST), not a hand. For tests only, "
           "VirtualDevices = 1 in MouseKit.ini counts such devices as mice.";
}

bool LooksLikeXWayland(Display* display, const XIDeviceInfo* devices, int count)
{
    int opcode = 0;
    int event = 0;
    int error = 0;
    if (XQueryExtension(display, "XWAYLAND", &opcode, &event, &error))
    {
        return true;
    }
    return std::any_of(devices, devices + count,
                       [](const XIDeviceInfo& device)
                       { return NameStartsWith(device, XWaylandDevicePrefix); });
}

// The raw value of one valuator, when the event carries it. The values are packed: one
// for each bit set in the mask.
bool ReadAxis(const XIRawEvent& raw, int axis, double& value)
{
    const XIValuatorState& state = raw.valuators;
    if (!state.mask || !raw.raw_values || axis >= state.mask_len * 8 ||
        !XIMaskIsSet(state.mask, axis))
    {
        return false;
    }
    int position = 0;
    for (int i = 0; i < axis; ++i)
    {
        position += XIMaskIsSet(state.mask, i) ? 1 : 0;
    }
    value = raw.raw_values[position];
    return true;
}

// Xlib's default error handler ends the program. While the extension and the mice are
// looked for, errors on our own connection (a device gone between two requests, a server
// that does not know a request) only make that step fail instead.
XErrorHandler previousHandler = nullptr;
Display* quietDisplay = nullptr;

int DropOwnErrors(Display* display, XErrorEvent* error)
{
    if (display == quietDisplay)
    {
        return 0;
    }
    return previousHandler ? previousHandler(display, error) : 0;
}

void BeginQuietErrors(Display* display)
{
    quietDisplay = display;
    previousHandler = XSetErrorHandler(DropOwnErrors);
}

void EndQuietErrors(Display* display)
{
    XSync(display, False);
    XSetErrorHandler(previousHandler);
    quietDisplay = nullptr;
}
// Every pointer the server has, each readable when it counts as a mouse by the same rules
// as Init's.
void SurveyPointers(Display* display, bool includeVirtualDevices, DeviceSurvey& survey)
{
    int count = 0;
    XIDeviceInfo* devices = XIQueryDevice(display, XIAllDevices, &count);
    if (!devices)
    {
        return;
    }
    for (int i = 0; i < count; ++i)
    {
        const XIDeviceInfo& device = devices[i];
        if (!IsPointer(device))
        {
            continue;
        }
        const bool readable = IsMouse(display, device, includeVirtualDevices);
        survey.devices.push_back({device.name ? device.name : MouseBackend::UnnamedDevice,
                                  "X device " + std::to_string(device.deviceid), readable,
                                  readable ? std::string() : WhyNotRead(device),
                                  HandMoved(device)});
    }
    const bool anyMouse = std::any_of(survey.devices.begin(), survey.devices.end(),
                                      [](const SurveyedDevice& device) { return device.readable; });
    if (LooksLikeXWayland(display, devices, count))
    {
        survey.note = XWaylandNote;
    }
    else if (!anyMouse)
    {
        survey.note = NoMouse;
    }
    XIFreeDeviceInfo(devices);
}
} // namespace

XInput2Backend::XInput2Backend(bool includeVirtualDevices) : includeVirtual(includeVirtualDevices)
{
}

XInput2Backend::~XInput2Backend()
{
    Quit();
}

int XInput2Backend::Init()
{
    Quit();
    xwayland = false;
    diagnosis.clear();
    if (!Connect())
    {
        return 0;
    }
    // Selecting first means a mouse unplugged while the list is read still reports it.
    SelectEvents();
    FindMice();
    if (xwayland)
    {
        diagnosis = XWaylandNote;
    }
    else if (mice.empty())
    {
        diagnosis = NoMouse;
    }
    return static_cast<int>(mice.size());
}

bool XInput2Backend::Connect()
{
    display = XOpenDisplay(nullptr);
    if (!display)
    {
        diagnosis = NoDisplay;
        return false;
    }
    BeginQuietErrors(display);
    const bool usable = HasUsableXInput();
    EndQuietErrors(display);
    if (!usable)
    {
        XCloseDisplay(display);
        display = nullptr;
        return false;
    }
    return true;
}

bool XInput2Backend::HasUsableXInput()
{
    diagnosis = XInputProblem(display, xinputOpcode);
    return diagnosis.empty();
}

void XInput2Backend::SelectEvents()
{
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawMotion);
    XISetMask(bits, XI_RawButtonPress);
    XISetMask(bits, XI_RawButtonRelease);
    XISetMask(bits, XI_HierarchyChanged);
    XIEventMask mask{XIAllDevices, static_cast<int>(sizeof bits), bits};
    XISelectEvents(display, DefaultRootWindow(display), &mask, 1);
}

void XInput2Backend::FindMice()
{
    int count = 0;
    listedAt = NextRequest(display);
    XIDeviceInfo* devices = XIQueryDevice(display, XIAllDevices, &count);
    if (!devices)
    {
        return;
    }
    xwayland = LooksLikeXWayland(display, devices, count);
    BeginQuietErrors(display);
    for (int i = 0; i < count; ++i)
    {
        if (IsMouse(display, devices[i], includeVirtual))
        {
            AddMouse(&devices[i], ids.Holder(devices[i].deviceid));
        }
    }
    EndQuietErrors(display);
    XIFreeDeviceInfo(devices);
}

void XInput2Backend::AddMouse(const void* info, const XDeviceIds::Device& device)
{
    const auto& listed = *static_cast<const XIDeviceInfo*>(info);
    mice.push_back({device, listed.name, false, {IsAbsolute(listed, 0), IsAbsolute(listed, 1)}});
}

std::string XInput2Backend::DeviceName(int device) const
{
    if (device < 0 || device >= static_cast<int>(mice.size()))
    {
        return UnnamedDevice;
    }
    const std::string& name = mice[static_cast<std::size_t>(device)].name;
    return name.empty() ? UnnamedDevice : name;
}

bool XInput2Backend::Poll(MouseEvent& event)
{
    while (queue.empty() && display)
    {
        if (pending.empty())
        {
            ReadWaiting();
        }
        if (pending.empty())
        {
            break;
        }
        const Pending input = pending.front();
        pending.pop_front();
        Handle(input);
    }
    if (queue.empty())
    {
        return false;
    }
    event = queue.front();
    queue.pop_front();
    return true;
}

// Everything is read before anything is handled: whether a device that arrived is still
// there can only be told from the events that came after its arrival.
void XInput2Backend::ReadWaiting()
{
    // What Xlib has already read is taken first: asking the server's socket costs system
    // calls, once per batch rather than once per event.
    while (XQLength(display) > 0 || XPending(display) > 0)
    {
        ReadOneEvent();
    }
}

void XInput2Backend::ReadOneEvent()
{
    XEvent event;
    XNextEvent(display, &event);
    XGenericEventCookie& cookie = event.xcookie;
    if (cookie.type != GenericEvent || cookie.extension != xinputOpcode ||
        !XGetEventData(display, &cookie))
    {
        return;
    }
    // What the server sent before the mouse list was asked for, the list already shows.
    if (cookie.serial >= listedAt)
    {
        if (cookie.evtype == XI_HierarchyChanged)
        {
            ReadHierarchyEvent(cookie.data);
        }
        else
        {
            ReadRawEvent(cookie.evtype, cookie.data);
        }
    }
    XFreeEventData(display, &cookie);
}

void XInput2Backend::ReadRawEvent(int type, const void* data)
{
    const auto& raw = *static_cast<const XIRawEvent*>(data);
    // Each raw event comes twice: from the mouse and from the master it is attached to.
    if (raw.deviceid != raw.sourceid)
    {
        return;
    }
    Pending input;
    input.device = ids.Holder(raw.deviceid);
    input.type = type;
    input.detail = raw.detail;
    input.flags = raw.flags;
    // The server's time is its own millisecond count.
    input.time = serverTime.Map(static_cast<std::uint32_t>(raw.time),
                                std::chrono::steady_clock::now().time_since_epoch());
    for (std::size_t axis = 0; axis < input.axis.size(); ++axis)
    {
        input.hasAxis[axis] = ReadAxis(raw, static_cast<int>(axis), input.axis[axis]);
    }
    pending.push_back(input);
}

void XInput2Backend::ReadHierarchyEvent(const void* data)
{
    const auto& event = *static_cast<const XIHierarchyEvent*>(data);
    for (int i = 0; event.info && i < event.num_info; ++i)
    {
        Pending input;
        const XDeviceIds::Change change =
            ids.Read(event.info[i].deviceid, event.info[i].flags, input.device);
        if (change != XDeviceIds::Change::Unchanged)
        {
            input.what = change == XDeviceIds::Change::Arrived ? Pending::What::Arrival
                                                               : Pending::What::Departure;
            pending.push_back(input);
        }
    }
}

void XInput2Backend::Handle(const Pending& input)
{
    switch (input.what)
    {
    case Pending::What::Raw:
        OnRawEvent(input);
        break;
    case Pending::What::Arrival:
        OnDeviceArrived(input.device);
        break;
    case Pending::What::Departure:
        OnDeviceGone(input.device);
        break;
    }
}

void XInput2Backend::OnRawEvent(const Pending& raw)
{
    const int number = MouseNumber(raw.device);
    if (number < 0)
    {
        return;
    }
    const bool emulated = (raw.flags & XIPointerEmulated) != 0;
    if (raw.type == XI_RawMotion && !emulated)
    {
        for (std::size_t axis = 0; axis < raw.axis.size(); ++axis)
        {
            if (raw.hasAxis[axis])
            {
                OnMotion(number, static_cast<int>(axis), raw.axis[axis], raw.time);
            }
        }
    }
    else if (raw.type == XI_RawButtonPress || raw.type == XI_RawButtonRelease)
    {
        OnButton(number, raw.detail, raw.type == XI_RawButtonPress, emulated, raw.time);
    }
}

void XInput2Backend::OnDeviceGone(const XDeviceIds::Device& device)
{
    const int number = MouseNumber(device);
    if (number < 0)
    {
        return;
    }
    mice[static_cast<std::size_t>(number)].gone = true;
    queue.push_back({MouseEventKind::Disconnect, number, 0, 0});
}

// A new device comes as "added" and then "enabled", or with both at once when the server
// had enabled it before we look: it is asked for as it is now, and one that is already
// a mouse of ours is not counted again. The server answers about whichever device has the
// id when the question reaches it: a device removed since (the events sent before the
// answer say so) is left out, and the one that took its id arrives on its own. Under
// XWayland every mouse moves the one merged pointer, so a device appearing there brings no
// robot of its own.
void XInput2Backend::OnDeviceArrived(const XDeviceIds::Device& device)
{
    if (xwayland || MouseNumber(device) >= 0 || !ids.StillThere(device))
    {
        return;
    }
    int count = 0;
    BeginQuietErrors(display);
    XIDeviceInfo* devices = XIQueryDevice(display, device.id, &count);
    const bool mouse = devices && count == 1 && IsMouse(display, devices[0], includeVirtual);
    EndQuietErrors(display);
    ReadWaiting();
    if (mouse && ids.StillThere(device))
    {
        AddMouse(devices, device);
        queue.push_back({MouseEventKind::Connect, static_cast<int>(mice.size()) - 1, 0, 0});
    }
    if (devices)
    {
        XIFreeDeviceInfo(devices);
    }
}

void XInput2Backend::OnMotion(int number, int axis, double value, EventTime time)
{
    if (!std::isfinite(value))
    {
        return;
    }
    Mouse& mouse = mice[static_cast<std::size_t>(number)];
    const auto along = static_cast<std::size_t>(axis);
    if (mouse.absolute[along])
    {
        const double position = std::clamp(value, -MaxValue, MaxValue);
        queue.push_back({MouseEventKind::AbsoluteMotion, number, axis,
                         static_cast<int>(std::lround(position)), time});
        return;
    }
    const double total = std::clamp(mouse.remainder[along] + value, -MaxValue, MaxValue);
    const int counts = static_cast<int>(std::lround(total));
    mouse.remainder[along] = total - counts;
    if (counts != 0)
    {
        queue.push_back({MouseEventKind::RelativeMotion, number, axis, counts, time});
    }
}

void XInput2Backend::OnButton(int number, int button, bool pressed, bool emulated, EventTime time)
{
    if (button == 4 || button == 5)
    {
        // Drivers with smooth scrolling (libinput, evdev) hand over each wheel notch only
        // as an emulated press, others as a real one: either way one press per notch.
        if (pressed)
        {
            queue.push_back({MouseEventKind::Scroll, number, 0, button == 4 ? 1 : -1, time});
        }
        return;
    }
    const int item = ButtonItem(button);
    if (item >= 0 && !emulated)
    {
        queue.push_back({MouseEventKind::Button, number, item, pressed ? 1 : 0, time});
    }
}

int XInput2Backend::MouseNumber(const XDeviceIds::Device& device) const
{
    // A device switched on again is a mouse of a new number: only one of its mice is live.
    for (std::size_t i = 0; i < mice.size(); ++i)
    {
        if (mice[i].device == device && !mice[i].gone)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void XInput2Backend::Quit()
{
    queue.clear();
    pending.clear();
    mice.clear();
    ids.Reset();
    listedAt = 0;
    if (display)
    {
        XCloseDisplay(display);
        display = nullptr;
    }
}

std::string XInput2Backend::Diagnosis() const
{
    return diagnosis;
}

DeviceSurvey XInput2Backend::Survey(bool includeVirtualDevices)
{
    DeviceSurvey survey{"XInput2", {}, {}};
    Display* display = XOpenDisplay(nullptr);
    if (!display)
    {
        const char* name = std::getenv("DISPLAY");
        survey.note = name && *name ? NoDisplayOpened(name) : NoDisplayVariable;
        return survey;
    }
    BeginQuietErrors(display);
    int opcode = 0;
    survey.note = XInputProblem(display, opcode);
    if (survey.note.empty())
    {
        SurveyPointers(display, includeVirtualDevices, survey);
    }
    EndQuietErrors(display);
    XCloseDisplay(display);
    return survey;
}
