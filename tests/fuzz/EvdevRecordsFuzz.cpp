// Feeds arbitrary bytes to the evdev reader as what one mouse's device node delivered,
// record after record, then the end of the node (an unplugged mouse). It must only ever
// report mouse 0, never a motion of 0, and say the mouse is gone once, last.
#include "input/mousekit/EvdevMouseReader.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// The fake device node, a file that ends where the input ends; made once per process.
const std::filesystem::path& Node()
{
    static const std::filesystem::path node = std::filesystem::temp_directory_path() /
                                              ("tinkerfell-evdev-fuzz-" + std::to_string(getpid()));
    return node;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::ofstream(Node(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const int fd = open(Node().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
    {
        std::abort();
    }
    EvdevMouseReader reader(fd, 0);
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
