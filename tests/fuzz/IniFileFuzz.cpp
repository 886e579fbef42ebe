// Feeds arbitrary bytes to the configuration reader and checks what it promises:
// it never fails, and reading the same bytes twice into one object changes nothing
// (entries already present are never replaced).
#include "Core/IniFile.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    IniFile file;
    std::istringstream first(text);
    file.Read(first);

    IniFile twice = file;
    std::istringstream second(text);
    twice.Read(second);
    if (!(twice == file))
    {
        std::abort();
    }

    for (auto& [name, section] : file)
    {
        for (auto& [key, value] : section)
        {
            if (value.find('#') != std::string::npos || key.find(' ') != std::string::npos)
            {
                std::abort();
            }
            ToInt(value);
            ToFloat(value);
        }
    }
    return 0;
}
