// Feeds arbitrary pairs of files to the reading of a player's settings over the shipped
// ones: no key of either file is lost, and each key reads as the player's file says when
// it says anything, else as shipped. The input is the player's file, a NUL byte, and the
// shipped file.
#include "Core/PlayerSettings.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

IniFile Parse(const std::string& text)
{
    IniFile file;
    file.ReadText(text);
    return file;
}

void Write(const fs::path& file, const std::string& text)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
}

// The value of `key` in `section` of `file`, or none; looks up without adding.
const std::string* Find(const IniFile& file, const std::string& section, const std::string& key)
{
    const auto found = std::find_if(file.begin(), file.end(),
                                    [&section](const auto& s) { return s.first == section; });
    if (found == file.end())
    {
        return nullptr;
    }
    const auto entry = std::find_if(found->second.begin(), found->second.end(),
                                    [&key](const auto& e) { return e.first == key; });
    return entry == found->second.end() ? nullptr : &entry->second;
}

// Whether each entry of `file` reads in `overlay` as `player` says, or as `file` says when
// `player` does not have it.
bool EveryEntryKept(const IniFile& overlay, const IniFile& file, const IniFile& player)
{
    for (const auto& [name, section] : file)
    {
        for (const auto& [key, value] : section)
        {
            const std::string* own = Find(player, name, key);
            const std::string* read = Find(overlay, name, key);
            if (read == nullptr || *read != (own ? *own : value))
            {
                return false;
            }
        }
    }
    return true;
}

std::size_t EntryCount(const IniFile& file)
{
    std::size_t count = 0;
    for (const auto& [name, section] : file)
    {
        count += section.size();
    }
    return count;
}

// Whether every entry of `overlay` comes from one of the files.
bool NothingAdded(const IniFile& overlay, const IniFile& own, const IniFile& shipped)
{
    for (const auto& [name, section] : overlay)
    {
        for (const auto& [key, value] : section)
        {
            if (!Find(own, name, key) && !Find(shipped, name, key))
            {
                return false;
            }
        }
    }
    return EntryCount(overlay) <= EntryCount(own) + EntryCount(shipped);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const fs::path folder =
        fs::temp_directory_path() / ("tinkerfell-overlay-fuzz-" + std::to_string(getpid()));
    static const bool made =
        fs::create_directories(folder / "user") && fs::create_directories(folder / "shipped");
    (void)made;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = std::min(input.find('\0'), input.size());
    const std::string own = input.substr(0, cut);
    const std::string shipped = input.substr(std::min(cut + 1, input.size()));
    Write(folder / "user" / "Settings.ini", own);
    Write(folder / "shipped" / "Settings.ini", shipped);

    const IniFile overlay =
        PlayerSettings(folder / "shipped", folder / "user").Read("Settings.ini");
    const IniFile ownFile = Parse(own);
    const IniFile shippedFile = Parse(shipped);
    if (!EveryEntryKept(overlay, ownFile, ownFile) ||
        !EveryEntryKept(overlay, shippedFile, ownFile) ||
        !NothingAdded(overlay, ownFile, shippedFile))
    {
        std::abort();
    }
    return 0;
}
