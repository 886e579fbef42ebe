#include "input/mousekit/EvdevMouseReader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <linux/input.h>
#include <optional>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

namespace
{
// Records taken per read; a read of a kernel node never splits a record.
constexpr std::size_t ReadRecords = 256;
// Reads per call: enough to empty the kernel's buffer of a fast mouse, few enough that a
// descriptor which never runs dry (a huge file) cannot hold up the other mice.
constexpr int ReadsPerCall = 8;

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

EventTime ClockNow(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return std::chrono::seconds(now.tv_sec) + EventTime(now.tv_nsec);
}

bool AskForMonotonicStamps(int fd)
{
    int clock = CLOCK_MONOTONIC;
    return ioctl(fd, EVIOCSCLOCKID, &clock) == 0;
}
} // namespace

EvdevMouseReader::EvdevMouseReader(int descriptor, int number)
    : fd(descriptor), device(number), monotonic(AskForMonotonicStamps(descriptor))
{
}

std::optional<EventTime> EvdevMouseReader::GameTime(long long seconds, long long microseconds,
                                                    bool monotonicStamp, EventTime realtimeLead)
{
    // A clock's seconds since boot or since 1970 fit easily; anything else is a damaged or
    // made-up record, whose moment cannot be trusted (nor turned into nanoseconds).
    constexpr long long LatestSecond = 1LL << 32;
    if ((seconds == 0 && microseconds == 0) || seconds < 0 || seconds > LatestSecond ||
        microseconds < 0 || microseconds >= 1'000'000)
    {
        return std::nullopt;
    }
    const EventTime stamped =
        std::chrono::seconds(seconds) + std::chrono::microseconds(microseconds);
    return monotonicStamp ? stamped : stamped - realtimeLead;
}

EvdevMouseReader::~EvdevMouseReader()
{
    if (fd >= 0)
    {
        close(fd);
    }
}

void EvdevMouseReader::Read(std::vector<MouseEvent>& events)
{
    char bytes[ReadRecords * sizeof(input_event)];
    for (int reads = 0; reads < ReadsPerCall && fd >= 0; ++reads)
    {
        const ssize_t got = read(fd, bytes, sizeof bytes);
        if (got > 0)
        {
            Consume(bytes, static_cast<std::size_t>(got), events);
            continue;
        }
        // ENODEV is how evdev reports an unplugged mouse; EIO leaves the node just as
        // useless. EAGAIN and EINTR only mean that nothing is there yet.
        if (got == 0 || errno == ENODEV || errno == EIO)
        {
            Disconnect(events);
        }
        return;
    }
}

// A read may end inside a record; its start waits in `pending` for the rest.
void EvdevMouseReader::Consume(const char* bytes, std::size_t size, std::vector<MouseEvent>& events)
{
    if (!monotonic)
    {
        realtimeLead = ClockNow(CLOCK_REALTIME) - ClockNow(CLOCK_MONOTONIC);
    }
    const char* start = bytes;
    const char* end = bytes + size;
    if (!pending.empty())
    {
        const std::size_t missing = sizeof(input_event) - pending.size();
        const std::size_t taken = std::min(missing, size);
        pending.insert(pending.end(), start, start + taken);
        start += taken;
        if (pending.size() < sizeof(input_event))
        {
            return;
        }
        input_event record;
        std::memcpy(&record, pending.data(), sizeof record);
        pending.clear();
        Translate(record, events);
    }
    for (; static_cast<std::size_t>(end - start) >= sizeof(input_event);
         start += sizeof(input_event))
    {
        input_event record;
        std::memcpy(&record, start, sizeof record);
        Translate(record, events);
    }
    pending.assign(start, end);
}

// After SYN_DROPPED the kernel has lost events of this device, and what follows up to
// the next SYN_REPORT is a torn packet, so it is left out.
void EvdevMouseReader::Translate(const input_event& record, std::vector<MouseEvent>& events)
{
    const unsigned type = record.type;
    const unsigned code = record.code;
    const int value = record.value;
    if (dropping)
    {
        dropping = !(type == EV_SYN && code == SYN_REPORT);
        return;
    }
    std::optional<MouseEvent> event;
    if (type == EV_SYN && code == SYN_DROPPED)
    {
        dropping = true;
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
        event->device = device;
        event->time =
            GameTime(record.input_event_sec, record.input_event_usec, monotonic, realtimeLead);
        events.push_back(*event);
    }
}

void EvdevMouseReader::Disconnect(std::vector<MouseEvent>& events)
{
    if (fd < 0)
    {
        return;
    }
    close(fd);
    fd = -1;
    pending.clear();
    events.push_back(MouseEvent{MouseEventKind::Disconnect, device, 0, 0});
}
