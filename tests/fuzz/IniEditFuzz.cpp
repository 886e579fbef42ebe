// Feeds arbitrary settings files to the one-line save the game makes when the player
// changes a setting, and checks what the save promises: the file reads back with the one
// key set and every other entry as it was, and saving the same value again changes nothing.
// The first three lines of the input name the section, the key and the value.
#include "Core/IniEdit.h"
#include "Core/IniFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
IniFile Parse(const std::string& text)
{
    IniFile file;
    file.ReadText(text);
    return file;
}

// The next line of `text` from `at`, moving `at` past it.
std::string NextLine(const std::string& text, std::size_t& at)
{
    const std::size_t end = std::min(text.find('\n', at), text.size());
    std::string line = text.substr(at, end - at);
    at = std::min(end + 1, text.size());
    return line;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::size_t at = 0;
    const std::string section = NextLine(input, at);
    const std::string key = NextLine(input, at);
    const std::string value = NextLine(input, at);
    if (!IsIniWord(section) || !IsIniWord(key) || !IsIniWord(value))
    {
        return 0;
    }
    const std::string text = input.substr(at);

    const std::string saved = WithIniValue(text, section, key, value);
    IniFile expected = Parse(text);
    expected.Section(section).Value(key) = value;
    if (!(Parse(saved) == expected))
    {
        std::abort();
    }
    if (WithIniValue(saved, section, key, value) != saved)
    {
        std::abort();
    }
    return 0;
}
