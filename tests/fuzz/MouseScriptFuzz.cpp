// Feeds arbitrary bytes to the mouse-script replayer as a script file: it must never
// hand out an event for a mouse the script did not declare, nor a motion of 0.
#include "input/mousekit/ScriptBackend.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = "/tmp/tinkerfell-script-fuzz-" + std::to_string(getpid());
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    double now = 0.0;
    ScriptBackend script(path, [&now] { return now; });
    const int mice = script.Init();
    for (int mouse = 0; mouse < mice; ++mouse)
    {
        if (script.DeviceName(mouse).size() > 255)
        {
            std::abort();
        }
    }
    now = 1e12;
    MouseEvent event;
    while (script.Poll(event))
    {
        if (event.device < 0 || event.device >= mice ||
            (event.kind == MouseEventKind::RelativeMotion && event.value == 0))
        {
            std::abort();
        }
    }
    return 0;
}
