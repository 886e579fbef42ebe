// Feeds arbitrary bytes to the evdev reader as what one mouse's device node delivered,
// record after record, then the end of the node (an unplugged mouse). It must only ever
// report mouse 0, never a motion of 0, and say the mouse is gone once, last.
#include "input/mousekit/EvdevBackend.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{
// A fake /dev/input and /sys/class/input holding one mouse, made once per process.
const std::filesystem::path& Root()
{
    static const std::filesystem::path root = []
    {
        const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                             ("tinkerfell-evdev-fuzz-" + std::to_string(getpid()));
        const std::filesystem::path device = folder / "sys/event0/device";
        std::filesystem::create_directories(device / "capabilities");
        std::filesystem::create_directories(folder / "dev");
        std::ofstream(device / "name") << "Fuzzed mouse\n";
        std::ofstream(device / "capabilities/rel") << "1943\n";
        std::ofstream(device / "capabilities/key") << "70000 0 0 0 0\n";
        return folder;
    }();
    return root;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::ofstream(Root() / "dev/event0", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    EvdevBackend backend((Root() / "dev").string(), (Root() / "sys").string());
    if (backend.Init() != 1)
    {
        std::abort();
    }
    MouseEvent event;
    bool gone = false;
    for (int quiet = 0; quiet < 3;)
    {
        if (!backend.Poll(event))
        {
            ++quiet;
            continue;
        }
        if (gone || event.device != 0 ||
            (event.kind == MouseEventKind::RelativeMotion && event.value == 0))
        {
            std::abort();
        }
        gone = event.kind == MouseEventKind::Disconnect;
    }
    backend.Quit();
    return 0;
}
