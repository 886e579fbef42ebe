#include "input/mousekit/EvdevBackend.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <libudev.h>
#include <linux/input.h>
#include <optional>
#include <sstream>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <utility>

namespace
{
// The kernel prints capability bitmaps in words of its own unsigned long.
using Word = unsigned long;
constexpr unsigned WordBits = sizeof(Word) * CHAR_BIT;
constexpr std::size_t WordDigits = WordBits / 4;

// Far longer than any real capability line (the key bitmap is about 200 bytes).
constexpr std::size_t MaxCapabilityBytes = 4096;
constexpr std::size_t EventNameDigits = 9;
constexpr int ReadyAtOnce = 32;
// At 8,000 reports a second, a millisecond brings 8 reports (24 events) per mouse.
constexpr std::chrono::microseconds GatherTime{1000};

// The epoll keys of the descriptors that are not mice; a mouse's key is its number.
constexpr std::uint64_t StopKey = UINT64_MAX;
constexpr std::uint64_t MonitorKey = UINT64_MAX - 1;

const char* const PermissionFix =
    "install the game's udev rule 70-tinkerfell-mice.rules (the game's package does) and "
    "replug the mouse, or add yourself to the input group (then log in again)";

struct DeviceUnref
{
    void operator()(udev_device* device) const { udev_device_unref(device); }
    void operator()(udev_enumerate* enumerate) const { udev_enumerate_unref(enumerate); }
};
using Device = std::unique_ptr<udev_device, DeviceUnref>;

// The words of a capability line, least significant first. The kernel writes them
// most significant first and leaves out leading zero words. Anything that is not
// such a line gives no words, so it reads as "no capability".
std::vector<Word> ParseBitmap(const std::string& text)
{
    if (text.size() > MaxCapabilityBytes)
    {
        return {};
    }
    std::vector<Word> words;
    std::istringstream in(text);
    std::string token;
    while (in >> token)
    {
        if (token.size() > WordDigits ||
            token.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        {
            return {};
        }
        words.push_back(std::strtoul(token.c_str(), nullptr, 16));
    }
    std::reverse(words.begin(), words.end());
    return words;
}

bool HasBit(const std::vector<Word>& words, unsigned bit)
{
    const std::size_t index = bit / WordBits;
    return index < words.size() && ((words[index] >> (bit % WordBits)) & 1u) != 0;
}

std::string Attribute(udev_device* device, const char* name)
{
    const char* value = device == nullptr ? nullptr : udev_device_get_sysattr_value(device, name);
    return value == nullptr ? std::string() : std::string(value);
}

// Touchpads report absolute positions and keyboards no motion at all; neither can
// steer a robot, so only relative X/Y with a left button counts as a mouse. The
// capabilities belong to the input device that owns the event node.
bool IsMouse(udev_device* input)
{
    const std::vector<Word> rel = ParseBitmap(Attribute(input, "capabilities/rel"));
    const std::vector<Word> key = ParseBitmap(Attribute(input, "capabilities/key"));
    return HasBit(rel, REL_X) && HasBit(rel, REL_Y) && HasBit(key, BTN_LEFT);
}

std::string NameOf(udev_device* input)
{
    std::string name = Attribute(input, "name");
    while (!name.empty() && name.back() == '\n')
    {
        name.pop_back();
    }
    name.resize(std::min(name.size(), EvdevBackend::MaxNameBytes));
    return name.empty() ? MouseBackend::UnnamedDevice : name;
}

// N of an "eventN" node; nullopt for every other one (inputN, mouseN, jsN, ...).
std::optional<long> EventNumber(const std::string& sysname)
{
    const std::string prefix = "event";
    if (sysname.compare(0, prefix.size(), prefix) != 0 || sysname.size() == prefix.size() ||
        sysname.size() > prefix.size() + EventNameDigits ||
        sysname.find_first_not_of("0123456789", prefix.size()) != std::string::npos)
    {
        return std::nullopt;
    }
    return std::strtol(sysname.c_str() + prefix.size(), nullptr, 10);
}

// One evdev node as udev describes it.
struct EventNode
{
    long number = 0;
    std::string where; // the sysfs path, which also names the node in udev's removals
    std::string node;  // /dev/input/eventN
    std::string name;
    bool mouse = false;
};

std::optional<EventNode> Describe(udev_device* device)
{
    const char* sysname = udev_device_get_sysname(device);
    const char* node = udev_device_get_devnode(device);
    const std::optional<long> number = EventNumber(sysname == nullptr ? "" : sysname);
    if (!number || node == nullptr)
    {
        return std::nullopt;
    }
    udev_device* input = udev_device_get_parent(device);
    return EventNode{*number, udev_device_get_syspath(device), node, NameOf(input), IsMouse(input)};
}

// Every evdev node udev knows, by N: as text, event10 would come before event2.
std::vector<EventNode> EventNodes(udev* context)
{
    std::vector<EventNode> found;
    const std::unique_ptr<udev_enumerate, DeviceUnref> enumerate(udev_enumerate_new(context));
    if (!enumerate || udev_enumerate_add_match_subsystem(enumerate.get(), "input") < 0 ||
        udev_enumerate_scan_devices(enumerate.get()) < 0)
    {
        return found;
    }
    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate.get()))
    {
        const Device device(udev_device_new_from_syspath(context, udev_list_entry_get_name(entry)));
        if (device)
        {
            if (std::optional<EventNode> node = Describe(device.get()))
            {
                found.push_back(std::move(*node));
            }
        }
    }
    std::sort(found.begin(), found.end(),
              [](const EventNode& a, const EventNode& b) { return a.number < b.number; });
    return found;
}

// Never grabbed: a grab would take the mouse away from the desktop and from every
// other program for as long as the game runs.
int OpenNode(const std::string& node)
{
    return open(node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

std::string FixFor(int error, const std::string& node)
{
    if (error == EACCES || error == EPERM)
    {
        return std::string("No permission: ") + PermissionFix + ".";
    }
    if (error == ENOENT)
    {
        return node + " is missing: this system (a container?) shows the game no device "
                      "nodes; play in an X11 session instead.";
    }
    return std::string("It cannot be opened: ") + std::strerror(error) + ".";
}
} // namespace

void EvdevBackend::UdevRelease::operator()(udev* released) const
{
    udev_unref(released);
}

void EvdevBackend::UdevRelease::operator()(udev_monitor* released) const
{
    udev_monitor_unref(released);
}

EvdevBackend::EvdevBackend() = default;

EvdevBackend::EvdevBackend(std::vector<OpenedMouse> descriptors) : adopted(std::move(descriptors))
{
}

EvdevBackend::~EvdevBackend()
{
    Quit();
    for (const OpenedMouse& mouse : adopted)
    {
        close(mouse.descriptor);
    }
}

int EvdevBackend::Init()
{
    Quit();
    searched = true;
    if (adopted.empty())
    {
        FindMice();
    }
    else
    {
        AdoptOpened();
    }
    if (!StartReading())
    {
        Quit();
        searched = true;
        lastOpenError = errno;
        return 0;
    }
    opened = static_cast<int>(readers.size());
    return opened;
}

// The monitor listens before the search, so that a mouse plugged in meanwhile is not
// missed; should it show up in both, the second sighting is ignored.
void EvdevBackend::FindMice()
{
    context.reset(udev_new());
    if (!context)
    {
        return;
    }
    monitor.reset(udev_monitor_new_from_netlink(context.get(), "udev"));
    if (monitor &&
        (udev_monitor_filter_add_match_subsystem_devtype(monitor.get(), "input", nullptr) < 0 ||
         udev_monitor_enable_receiving(monitor.get()) < 0))
    {
        monitor.reset();
    }
    for (EventNode& found : EventNodes(context.get()))
    {
        if (found.mouse)
        {
            ++candidates;
            OpenMouse(found.node, found.where, std::move(found.name));
        }
    }
}

void EvdevBackend::AdoptOpened()
{
    for (OpenedMouse& mouse : adopted)
    {
        const int device = static_cast<int>(readers.size());
        readers.push_back(std::make_unique<EvdevMouseReader>(mouse.descriptor, device));
        places.emplace_back();
        handover.names.push_back(std::move(mouse.name));
        ++candidates;
    }
    adopted.clear();
}

void EvdevBackend::OpenMouse(const std::string& node, const std::string& where, std::string name)
{
    const int fd = OpenNode(node);
    if (fd < 0)
    {
        lastOpenError = errno;
        permissionDenied = permissionDenied || lastOpenError == EACCES;
        return;
    }
    const int device = static_cast<int>(readers.size());
    readers.push_back(std::make_unique<EvdevMouseReader>(fd, device));
    places.push_back(where);
    const std::lock_guard<std::mutex> guard(handover.lock);
    handover.names.push_back(std::move(name));
}

bool EvdevBackend::StartReading()
{
    epoll = epoll_create1(EPOLL_CLOEXEC);
    stop = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (epoll < 0 || stop < 0)
    {
        return false;
    }
    epoll_event wanted{};
    wanted.events = EPOLLIN;
    wanted.data.u64 = StopKey;
    epoll_ctl(epoll, EPOLL_CTL_ADD, stop, &wanted);
    if (monitor)
    {
        wanted.data.u64 = MonitorKey;
        epoll_ctl(epoll, EPOLL_CTL_ADD, udev_monitor_get_fd(monitor.get()), &wanted);
    }
    for (const auto& reader : readers)
    {
        Watch(*reader);
    }
    thread = std::thread(&EvdevBackend::Run, this);
    return true;
}

void EvdevBackend::Watch(const EvdevMouseReader& reader)
{
    epoll_event wanted{};
    wanted.events = EPOLLIN;
    wanted.data.u64 = static_cast<std::uint64_t>(reader.Device());
    epoll_ctl(epoll, EPOLL_CTL_ADD, reader.Descriptor(), &wanted);
}

// The reading thread: waits for any mouse, udev or the stop signal, and hands over what
// it translated after each wake-up. A fast mouse would wake it for every report, 8,000
// times a second; pausing a moment after reading lets the reports gather instead, while
// the kernel's buffer (a few hundred events per reader) still holds several times what
// arrives meanwhile.
void EvdevBackend::Run()
{
    std::vector<MouseEvent> events;
    epoll_event ready[ReadyAtOnce];
    for (;;)
    {
        const int count = epoll_wait(epoll, ready, ReadyAtOnce, -1);
        if (count < 0 && errno != EINTR)
        {
            return;
        }
        bool readMice = false;
        for (int i = 0; i < count; ++i)
        {
            const std::uint64_t key = ready[i].data.u64;
            if (key == StopKey)
            {
                return;
            }
            if (key == MonitorKey)
            {
                TakeUdevEvents(events);
            }
            else if (key < readers.size())
            {
                // A reader that found its mouse gone has closed its descriptor, which
                // also took it out of the epoll set.
                readers[key]->Read(events);
                readMice = true;
            }
        }
        Hand(events);
        if (readMice)
        {
            std::this_thread::sleep_for(GatherTime);
        }
    }
}

void EvdevBackend::TakeUdevEvents(std::vector<MouseEvent>& events)
{
    while (const Device device{udev_monitor_receive_device(monitor.get())})
    {
        const char* action = udev_device_get_action(device.get());
        const std::string where = udev_device_get_syspath(device.get());
        const auto known = std::find(places.begin(), places.end(), where);
        if (action != nullptr && std::strcmp(action, "remove") == 0)
        {
            if (known != places.end())
            {
                readers[static_cast<std::size_t>(known - places.begin())]->Disconnect(events);
            }
            continue;
        }
        if (action == nullptr || std::strcmp(action, "add") != 0 || known != places.end())
        {
            continue;
        }
        std::optional<EventNode> found = Describe(device.get());
        if (found && found->mouse)
        {
            Arrive(found->node, found->where, std::move(found->name), events);
        }
    }
}

// A mouse plugged in while the game runs takes the next number. One the player may not
// read is mentioned once, with the fix: that is what plugging in a mouse without the
// game's udev rule looks like.
void EvdevBackend::Arrive(const std::string& node, const std::string& where, std::string name,
                          std::vector<MouseEvent>& events)
{
    const int fd = OpenNode(node);
    if (fd < 0)
    {
        if ((errno == EACCES || errno == EPERM) && refused.insert(where).second)
        {
            const std::lock_guard<std::mutex> guard(handover.lock);
            handover.notices.push_back("The mouse \"" + name + "\" at " + node +
                                       " cannot be read: " + PermissionFix + ".");
        }
        return;
    }
    const int device = static_cast<int>(readers.size());
    readers.push_back(std::make_unique<EvdevMouseReader>(fd, device));
    places.push_back(where);
    Watch(*readers.back());
    {
        const std::lock_guard<std::mutex> guard(handover.lock);
        handover.names.push_back(std::move(name));
    }
    events.push_back(MouseEvent{MouseEventKind::Connect, device, 0, 0});
}

void EvdevBackend::Hand(std::vector<MouseEvent>& events)
{
    if (events.empty())
    {
        return;
    }
    const std::lock_guard<std::mutex> guard(handover.lock);
    if (handover.events.empty())
    {
        handover.events.swap(events);
    }
    else
    {
        handover.events.insert(handover.events.end(), events.begin(), events.end());
        events.clear();
    }
}

std::string EvdevBackend::DeviceName(int device) const
{
    const std::lock_guard<std::mutex> guard(handover.lock);
    if (device < 0 || device >= static_cast<int>(handover.names.size()))
    {
        return UnnamedDevice;
    }
    return handover.names[static_cast<std::size_t>(device)];
}

bool EvdevBackend::Poll(MouseEvent& event)
{
    if (next == taken.size())
    {
        taken.clear();
        next = 0;
        std::vector<std::string> notices;
        {
            const std::lock_guard<std::mutex> guard(handover.lock);
            taken.swap(handover.events);
            notices.swap(handover.notices);
        }
        // Printed by the main thread, between the game's own lines.
        for (const std::string& notice : notices)
        {
            std::cout << notice << std::endl;
        }
    }
    if (next == taken.size())
    {
        return false;
    }
    event = taken[next++];
    return true;
}

void EvdevBackend::StopReading()
{
    if (thread.joinable())
    {
        const std::uint64_t one = 1;
        while (write(stop, &one, sizeof one) < 0 && errno == EINTR)
        {
        }
        thread.join();
    }
    for (int* fd : {&epoll, &stop})
    {
        if (*fd >= 0)
        {
            close(*fd);
            *fd = -1;
        }
    }
}

void EvdevBackend::Quit()
{
    StopReading();
    readers.clear();
    places.clear();
    refused.clear();
    monitor.reset();
    context.reset();
    {
        const std::lock_guard<std::mutex> guard(handover.lock);
        handover.events.clear();
        handover.names.clear();
        handover.notices.clear();
    }
    taken.clear();
    next = 0;
    searched = false;
    candidates = 0;
    opened = 0;
    permissionDenied = false;
    lastOpenError = 0;
}

std::string EvdevBackend::Diagnosis() const
{
    const std::string folder = DeviceFolder;
    if (!searched)
    {
        return {};
    }
    if (permissionDenied)
    {
        return "No permission to read the mice under " + folder +
               ": install the game's udev rule 70-tinkerfell-mice.rules and replug the mice, or "
               "add yourself to the input group (then log in again).";
    }
    if (candidates == 0)
    {
        return "No mouse device was found under " + folder + ".";
    }
    if (opened == 0)
    {
        return "No mouse under " + folder + " could be opened: " + std::strerror(lastOpenError) +
               ".";
    }
    return {};
}

DeviceSurvey EvdevBackend::Survey()
{
    DeviceSurvey survey;
    survey.backend = "evdev";
    const std::unique_ptr<udev, UdevRelease> context(udev_new());
    const std::vector<EventNode> nodes =
        context ? EventNodes(context.get()) : std::vector<EventNode>();
    if (nodes.empty())
    {
        survey.note = "udev shows no input devices here (a container, or no " +
                      std::string(DeviceFolder) +
                      "): the game cannot read mice one by one through evdev; play in an X11 "
                      "session instead.";
        return survey;
    }
    for (const EventNode& found : nodes)
    {
        if (!found.mouse)
        {
            continue;
        }
        SurveyedDevice device{found.name, found.node, false, {}, true};
        const int fd = OpenNode(found.node);
        device.readable = fd >= 0;
        if (fd >= 0)
        {
            close(fd);
        }
        else
        {
            device.fix = FixFor(errno, found.node);
        }
        survey.devices.push_back(std::move(device));
    }
    if (survey.devices.empty())
    {
        survey.note =
            "None of the " + std::to_string(nodes.size()) + " input devices udev shows is a mouse.";
    }
    return survey;
}
