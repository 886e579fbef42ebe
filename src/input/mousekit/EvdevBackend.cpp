#include "input/mousekit/EvdevBackend.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <linux/input.h>
#include <optional>
#include <sstream>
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
// Records taken from one device per refill of the queue.
constexpr std::size_t ReadRecords = 64;
constexpr std::size_t EventNameDigits = 9;

// Up to `limit` + 1 bytes of the file, so that the caller can tell an over-long one
// apart; empty when it cannot be read.
std::string ReadHead(const std::string& path, std::size_t limit)
{
    std::ifstream in(path, std::ios::binary);
    std::string text(limit + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return text;
}

// The words of a capability line, least significant first. The kernel writes them
// most significant first and leaves out leading zero words. Anything that is not
// such a line gives no words, so it reads as "no capability".
std::vector<Word> ParseBitmap(const std::string& text)
{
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

std::vector<Word> ReadCapabilities(const std::string& path)
{
    const std::string text = ReadHead(path, MaxCapabilityBytes);
    return text.size() > MaxCapabilityBytes ? std::vector<Word>() : ParseBitmap(text);
}

bool HasBit(const std::vector<Word>& words, unsigned bit)
{
    const std::size_t index = bit / WordBits;
    return index < words.size() && ((words[index] >> (bit % WordBits)) & 1u) != 0;
}

// Touchpads report absolute positions and keyboards no motion at all; neither can
// steer a robot, so only relative X/Y with a left button counts as a mouse.
bool IsMouse(const std::string& deviceFolder)
{
    const std::vector<Word> rel = ReadCapabilities(deviceFolder + "/capabilities/rel");
    const std::vector<Word> key = ReadCapabilities(deviceFolder + "/capabilities/key");
    return HasBit(rel, REL_X) && HasBit(rel, REL_Y) && HasBit(key, BTN_LEFT);
}

std::string ReadName(const std::string& path)
{
    std::string name = ReadHead(path, EvdevBackend::MaxNameBytes);
    while (!name.empty() && name.back() == '\n')
    {
        name.pop_back();
    }
    name.resize(std::min(name.size(), EvdevBackend::MaxNameBytes));
    return name.empty() ? MouseBackend::UnnamedDevice : name;
}

// N of an "eventN" entry; nullopt for every other entry (inputN, mouseN, jsN, ...).
std::optional<long> EventNumber(const std::string& entry)
{
    const std::string prefix = "event";
    if (entry.compare(0, prefix.size(), prefix) != 0 || entry.size() == prefix.size() ||
        entry.size() > prefix.size() + EventNameDigits ||
        entry.find_first_not_of("0123456789", prefix.size()) != std::string::npos)
    {
        return std::nullopt;
    }
    return std::strtol(entry.c_str() + prefix.size(), nullptr, 10);
}

// The eventN entries of the folder, by N: as text, event10 would come before event2.
std::vector<std::string> EventEntries(const std::string& folder)
{
    std::vector<std::pair<long, std::string>> found;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error))
    {
        std::string entry = it->path().filename().string();
        if (const std::optional<long> number = EventNumber(entry))
        {
            found.emplace_back(*number, std::move(entry));
        }
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> entries;
    for (auto& item : found)
    {
        entries.push_back(std::move(item.second));
    }
    return entries;
}

// The high-resolution wheel codes repeat what REL_WHEEL says in finer steps, so
// counting them too would scroll twice; the horizontal wheel has no use in the game.
std::optional<MouseEvent> FromRelative(unsigned code, int value)
{
    if (value == 0)
    {
        return std::nullopt;
    }
    switch (code)
    {
    case REL_X:
        return MouseEvent{MouseEventKind::RelativeMotion, 0, 0, value};
    case REL_Y:
        return MouseEvent{MouseEventKind::RelativeMotion, 0, 1, value};
    case REL_WHEEL:
        return MouseEvent{MouseEventKind::Scroll, 0, 0, value};
    default:
        return std::nullopt;
    }
}

// Key repeat (value 2) means nothing for a mouse button.
std::optional<MouseEvent> FromKey(unsigned code, int value)
{
    if (code < BTN_LEFT || code > BTN_EXTRA || (value != 0 && value != 1))
    {
        return std::nullopt;
    }
    return MouseEvent{MouseEventKind::Button, 0, static_cast<int>(code - BTN_LEFT), value};
}
} // namespace

EvdevBackend::EvdevBackend(std::string devicesFolder, std::string sysfsFolder)
    : deviceRoot(std::move(devicesFolder)), sysfsRoot(std::move(sysfsFolder))
{
}

EvdevBackend::~EvdevBackend()
{
    Quit();
}

int EvdevBackend::Init()
{
    Quit();
    searched = true;
    for (const std::string& entry : EventEntries(sysfsRoot))
    {
        const std::string deviceFolder = sysfsRoot + "/" + entry + "/device";
        if (IsMouse(deviceFolder))
        {
            ++candidates;
            OpenMouse(entry, ReadName(deviceFolder + "/name"));
        }
    }
    return static_cast<int>(mice.size());
}

// Never grabbed: a grab would take the mouse away from the desktop and from every
// other program for as long as the game runs.
void EvdevBackend::OpenMouse(const std::string& entry, std::string name)
{
    const std::string path = deviceRoot + "/" + entry;
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
    {
        lastOpenError = errno;
        permissionDenied = permissionDenied || lastOpenError == EACCES;
        return;
    }
    Mouse mouse;
    mouse.fd = fd;
    mouse.name = std::move(name);
    mice.push_back(std::move(mouse));
}

std::string EvdevBackend::DeviceName(int device) const
{
    if (device < 0 || device >= static_cast<int>(mice.size()))
    {
        return UnnamedDevice;
    }
    return mice[static_cast<std::size_t>(device)].name;
}

bool EvdevBackend::Poll(MouseEvent& event)
{
    if (queue.empty())
    {
        for (std::size_t device = 0; device < mice.size(); ++device)
        {
            ReadEvents(device);
        }
    }
    if (queue.empty())
    {
        return false;
    }
    event = queue.front();
    queue.pop_front();
    return true;
}

void EvdevBackend::ReadEvents(std::size_t device)
{
    if (mice[device].fd < 0)
    {
        return;
    }
    char bytes[ReadRecords * sizeof(input_event)];
    const ssize_t got = read(mice[device].fd, bytes, sizeof bytes);
    if (got > 0)
    {
        Consume(device, bytes, static_cast<std::size_t>(got));
        return;
    }
    // ENODEV is how evdev reports an unplugged mouse; EIO leaves the node just as
    // useless. EAGAIN and EINTR only mean that nothing is there yet.
    if (got == 0 || errno == ENODEV || errno == EIO)
    {
        Disconnect(device);
    }
}

// A read may end inside a record; its start waits in `pending` for the rest.
void EvdevBackend::Consume(std::size_t device, const char* bytes, std::size_t size)
{
    std::vector<char>& pending = mice[device].pending;
    pending.insert(pending.end(), bytes, bytes + size);
    const std::size_t whole = pending.size() - pending.size() % sizeof(input_event);
    for (std::size_t offset = 0; offset < whole; offset += sizeof(input_event))
    {
        input_event record;
        std::memcpy(&record, pending.data() + offset, sizeof record);
        Translate(device, record.type, record.code, record.value);
    }
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(whole));
}

// After SYN_DROPPED the kernel has lost events of this device, and what follows up to
// the next SYN_REPORT is a torn packet, so it is left out.
void EvdevBackend::Translate(std::size_t device, unsigned type, unsigned code, int value)
{
    Mouse& mouse = mice[device];
    if (mouse.dropping)
    {
        mouse.dropping = !(type == EV_SYN && code == SYN_REPORT);
        return;
    }
    std::optional<MouseEvent> event;
    if (type == EV_SYN && code == SYN_DROPPED)
    {
        mouse.dropping = true;
    }
    else if (type == EV_REL)
    {
        event = FromRelative(code, value);
    }
    else if (type == EV_KEY)
    {
        event = FromKey(code, value);
    }
    if (event)
    {
        event->device = static_cast<int>(device);
        queue.push_back(*event);
    }
}

// The slot stays, closed, so that the number is never handed to another mouse.
void EvdevBackend::Disconnect(std::size_t device)
{
    Mouse& mouse = mice[device];
    close(mouse.fd);
    mouse.fd = -1;
    mouse.pending.clear();
    queue.push_back(MouseEvent{MouseEventKind::Disconnect, static_cast<int>(device), 0, 0});
}

void EvdevBackend::Quit()
{
    for (const Mouse& mouse : mice)
    {
        if (mouse.fd >= 0)
        {
            close(mouse.fd);
        }
    }
    mice.clear();
    queue.clear();
    searched = false;
    candidates = 0;
    permissionDenied = false;
    lastOpenError = 0;
}

std::string EvdevBackend::Diagnosis() const
{
    if (!searched)
    {
        return {};
    }
    if (permissionDenied)
    {
        return "No permission to read the mice under " + deviceRoot +
               ": install the game's udev rule 70-tinkerfell-mice.rules and replug the mice, or "
               "add yourself to the input group (then log in again).";
    }
    if (candidates == 0)
    {
        return "No mouse device was found under " + deviceRoot + ".";
    }
    if (mice.empty())
    {
        return "No mouse under " + deviceRoot +
               " could be opened: " + std::strerror(lastOpenError) + ".";
    }
    return {};
}
