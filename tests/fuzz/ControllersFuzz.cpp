// Feeds arbitrary bytes to the controllers' settings readers as "Controllers.ini": every
// sensitivity kept is a number above 0 and at most the largest, the pads' speed is a
// positive number, and every value refused is named on a line of its own.
#include "input/DeviceSensitivity.h"
#include "input/gamepads/GamepadBackend.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

namespace
{
bool OneLineEach(const std::string& said)
{
    std::istringstream lines(said);
    std::string line;
    while (std::getline(lines, line))
    {
        if (line.rfind(DeviceSensitivity::SettingsName + std::string(": "), 0) != 0 ||
            line.find_first_of("\r\t") != std::string::npos)
        {
            return false;
        }
    }
    return said.empty() || said.back() == '\n';
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    IniFile file;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    file.Read(in);

    std::ostringstream said;
    std::streambuf* const console = std::cout.rdbuf(said.rdbuf());
    const DeviceSensitivity sensitivity = DeviceSensitivity::Read(file);
    std::cout.rdbuf(console);

    for (const auto& [name, value] : file.Section("Sensitivity"))
    {
        const double factor = sensitivity.For(name);
        if (!(factor > 0.0 && factor <= DeviceSensitivity::Largest))
        {
            std::abort();
        }
    }
    const GamepadBackend::Settings pads = GamepadBackend::ReadSettings(file);
    if (!(std::isfinite(pads.speed) && pads.speed > 0.0f) || !OneLineEach(said.str()))
    {
        std::abort();
    }
    return 0;
}
