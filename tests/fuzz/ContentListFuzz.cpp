// Feeds arbitrary bytes to the content-list reader: it must end, and never keep a
// field longer than the list format allows.
#include "Core/ContentList.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    for (const ContentList::Record& record : ContentList::Read(in))
    {
        if (record.alias.size() > ContentList::MaxField ||
            record.path.size() > ContentList::MaxField ||
            record.alias.find(' ') != std::string::npos)
        {
            std::abort();
        }
    }
    return 0;
}
