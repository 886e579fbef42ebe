// Feeds arbitrary bytes to the evdev reader as what one mouse's device node delivered,
// record after record, then the end of the node (an unplugged mouse). It must only ever
// report mouse 0, never a motion of 0, and say the mouse is gone once, last.
#include "input/mousekit/EvdevMouseReader.h"

#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace
{
// The fake device node: a file in memory that ends where the input ends.
int NodeHolding(const std::uint8_t* data, std::size_t size)
{
    const int fd = memfd_create("tinkerfell-evdev-fuzz", MFD_CLOEXEC);
    if (fd < 0 || write(fd, data, size) != static_cast<ssize_t>(size) ||
        lseek(fd, 0, SEEK_SET) != 0)
    {
        std::abort();
    }
    return fd;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    EvdevMouseReader reader(NodeHolding(data, size), 0);
    std::vector<MouseEvent> events;
    while (!reader.Gone())
    {
        reader.Read(events);
    }
    reader.Disconnect(events);
    bool gone = false;
    for (const MouseEvent& event : events)
    {
        if (gone || event.device != 0 ||
            (event.kind == MouseEventKind::RelativeMotion && event.value == 0))
        {
            std::abort();
        }
        gone = event.kind == MouseEventKind::Disconnect;
    }
    if (!gone)
    {
        std::abort();
    }
    return 0;
}
