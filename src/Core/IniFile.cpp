/*
 * Turns configuration text into sections of keys and values, and single values into numbers. Load
 * and ReadText both end in Read, which strips each line's ending, has ReadIniLine sort the line
 * and puts an entry under the last header seen. Since IniSection::Add keeps the first pair of a
 * key, several files loaded into one object give the earlier one precedence.
 */
#include "Core/IniFile.h"

#include "Core/GameFile.h"
#include "Core/GamePath.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <climits>
#include <cstdlib>
#include <sstream>

IniFile::IniFile(const std::string& path)
{
    Load(path);
}

void IniFile::Load(const std::string& path)
{
    std::string text;
    if (GameFile::ReadOrSay(GamePath(path), GameFile::Kind::Settings, text))
    {
        ReadText(text);
    }
}

void IniFile::ReadText(const std::string& text)
{
    std::istringstream in(text);
    Read(in);
}

void IniFile::Read(std::istream& in)
{
    // Stays empty until the first header, so entries above it go to the section with the empty
    // name.
    std::string currentSection;
    std::string line;
    while (in.good() && std::getline(in, line))
    {
        // A CR belongs to the line end only when an LF follows it; getline stops at
        // end of file without one, and then a trailing CR is an ordinary byte.
        const bool endedByLineFeed = !in.eof();
        if (endedByLineFeed && !line.empty() && line.back() == '\r')
        {
            line.pop_back();
        }
        const IniLine read = ReadIniLine(std::move(line));
        if (read.kind == IniLine::Kind::Header)
        {
            currentSection = read.name;
            // A header alone is enough to put its section in the map, even when no entry follows.
            Section(currentSection);
        }
        else if (read.kind == IniLine::Kind::Entry)
        {
            Section(currentSection).Add(read.name, read.value);
        }
    }
}

IniLine ReadIniLine(std::string line)
{
    // Spaces inside names and values go too: "a b = c d" becomes key "ab" with value "cd". Tabs
    // stay.
    line.erase(std::remove(line.begin(), line.end(), ' '), line.end());
    const std::size_t comment = line.find('#');
    if (comment != std::string::npos)
    {
        line.erase(comment);
    }
    if (line.empty())
    {
        return {};
    }
    if (line[0] == '[')
    {
        // The last character is dropped whatever it is; a lone "[" names the
        // section with the empty name.
        return {IniLine::Kind::Header,
                line.size() >= 2 ? line.substr(1, line.size() - 2) : std::string(), ""};
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos)
    {
        // A key on its own is also its value: "flag" reads as "flag" set to "flag".
        return {IniLine::Kind::Entry, line, line};
    }
    // Later "=" signs stay in the value: "a=b=c" gives key "a" and value "b=c".
    return {IniLine::Kind::Entry, line.substr(0, equals), line.substr(equals + 1)};
}

int ToInt(const std::string& value)
{
    const long long number = std::strtoll(value.c_str(), nullptr, 10);
    // strtoll itself stops at the ends of long long, so even a longer number keeps its sign and
    // clamps to the right end.
    return static_cast<int>(std::clamp<long long>(number, INT_MIN, INT_MAX));
}

namespace
{
// Length of the plain decimal number (sign, digits, point, exponent) at `text`, or 0.
std::size_t DecimalLength(const char* text)
{
    std::size_t i = 0;
    if (text[i] == '+' || text[i] == '-')
    {
        ++i;
    }
    std::size_t digits = 0;
    for (; std::isdigit(static_cast<unsigned char>(text[i])); ++i)
    {
        ++digits;
    }
    if (text[i] == '.')
    {
        ++i;
        for (; std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        {
            ++digits;
        }
    }
    if (digits == 0)
    {
        return 0;
    }
    if (text[i] == 'e' || text[i] == 'E')
    {
        // An exponent counts only with a digit behind it: "2e+5x" has length 4, but "2e+x" only 1.
        std::size_t j = i + 1;
        if (text[j] == '+' || text[j] == '-')
        {
            ++j;
        }
        if (std::isdigit(static_cast<unsigned char>(text[j])))
        {
            while (std::isdigit(static_cast<unsigned char>(text[j])))
            {
                ++j;
            }
            i = j;
        }
    }
    return i;
}
} // namespace

float ToFloat(const std::string& value)
{
    return ReadFloat(value).value_or(0.0f);
}

std::optional<float> ReadFloat(const std::string& value)
{
    const char* text = value.c_str();
    while (std::isspace(static_cast<unsigned char>(*text)))
    {
        ++text;
    }
    const std::size_t length = DecimalLength(text);
    if (length == 0)
    {
        return std::nullopt;
    }
    // Only the measured part is converted, so "0x10" gives 0, not 16; an overflow to infinity
    // becomes FLT_MAX by the clamp.
    const float number = std::strtof(std::string(text, length).c_str(), nullptr);
    return std::clamp(number, -FLT_MAX, FLT_MAX);
}
