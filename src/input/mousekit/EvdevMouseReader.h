#pragma once

#include "input/mousekit/MouseEvent.h"

#include <optional>
#include <vector>

struct input_event;

// Reads one mouse's evdev records from its open descriptor and turns them into the kit's
// events. It owns the descriptor: it closes it once the mouse is gone, and at the latest
// when it is destroyed. Any readable descriptor carrying `struct input_event` records
// will do, which lets the benchmark and the fuzzer feed it through a pipe or a file.
//
// Each event carries the moment the kernel stamped on its record. A device node is asked to
// stamp with the monotonic clock, the game's timeline; where it cannot be asked (a pipe, an
// old kernel), the records carry the realtime clock, which is moved onto the timeline by the
// clocks' difference at the read.
class EvdevMouseReader
{
public:
    EvdevMouseReader(int descriptor, int device);
    ~EvdevMouseReader();
    EvdevMouseReader(const EvdevMouseReader&) = delete;
    EvdevMouseReader& operator=(const EvdevMouseReader&) = delete;

    int Descriptor() const { return fd; }
    int Device() const { return device; }
    bool Gone() const { return fd < 0; }

    // Takes what the descriptor has ready, without blocking, and appends the translated
    // events. When the mouse has gone (end of file, ENODEV, EIO) it appends one
    // Disconnect and closes the descriptor.
    void Read(std::vector<MouseEvent>& events);
    // The mouse has gone by another account (udev): one Disconnect, unless one was
    // already given, and the descriptor is closed.
    void Disconnect(std::vector<MouseEvent>& events);

    // A record's time stamp on the game's timeline: as it is when the record was stamped on
    // the monotonic clock, else less the realtime clock's lead over the monotonic one. None
    // for a record without a time (all zero, as fakes write them).
    static std::optional<EventTime> GameTime(long long seconds, long long microseconds,
                                             bool monotonic, EventTime realtimeLead);
    // Whether the node stamps its records with the monotonic clock.
    bool StampsMonotonic() const { return monotonic; }

private:
    void Consume(const char* bytes, std::size_t size, std::vector<MouseEvent>& events);
    void Translate(const input_event& record, std::vector<MouseEvent>& events);

    int fd;
    int device;
    std::vector<char> pending; // the start of a record a read cut short
    bool dropping = false;     // after SYN_DROPPED, until the next SYN_REPORT
    bool monotonic = false;
    EventTime realtimeLead{}; // of the read at hand, when the records are realtime
};
