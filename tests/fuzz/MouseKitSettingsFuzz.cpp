// Feeds arbitrary bytes to the mouse kit as its settings file: whatever it holds, the kit
// must come out with a backend name and never read a script path with a line break.
#include "input/mousekit/MouseKit.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = "/tmp/tinkerfell-kit-fuzz-" + std::to_string(getpid());
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const MouseKit::Settings settings = MouseKit::ReadSettings(IniFile(path));
    if (settings.backend.empty() || settings.script.find('\n') != std::string::npos)
    {
        std::abort();
    }
    return 0;
}
