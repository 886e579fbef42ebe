#pragma once

#include "input/mousekit/MouseEvent.h"

#include <vector>

// Reads one mouse's evdev records from its open descriptor and turns them into the kit's
// events. It owns the descriptor: it closes it once the mouse is gone, and at the latest
// when it is destroyed. Any readable descriptor carrying `struct input_event` records
// will do, which lets the benchmark and the fuzzer feed it through a pipe or a file.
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

private:
    void Consume(const char* bytes, std::size_t size, std::vector<MouseEvent>& events);
    void Translate(unsigned type, unsigned code, int value, std::vector<MouseEvent>& events);

    int fd;
    int device;
    std::vector<char> pending; // the start of a record a read cut short
    bool dropping = false;     // after SYN_DROPPED, until the next SYN_REPORT
};
