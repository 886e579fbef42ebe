#pragma once

#include <istream>
#include <map>
#include <optional>
#include <string>

// One [section] of a configuration file: keys and values in byte-wise key order.
class IniSection
{
public:
    using Entries = std::map<std::string, std::string>;

    // The value of `key`; an absent key is added with the empty value first.
    std::string& Value(const std::string& key) { return entries[key]; }

    // Adds the pair unless the key is already there: the first occurrence wins.
    void Add(const std::string& key, const std::string& value) { entries.emplace(key, value); }

    Entries::iterator begin() { return entries.begin(); }
    Entries::iterator end() { return entries.end(); }
    Entries::const_iterator begin() const { return entries.begin(); }
    Entries::const_iterator end() const { return entries.end(); }
    bool empty() const { return entries.empty(); }
    std::size_t size() const { return entries.size(); }

    bool operator==(const IniSection& other) const { return entries == other.entries; }

private:
    // std::string compares through char_traits<char>, which orders bytes as unsigned values.
    Entries entries;
};

// What one line of a configuration file says, as IniFile reads it.
struct IniLine
{
    enum class Kind
    {
        Nothing,
        Header,
        Entry
    };
    Kind kind = Kind::Nothing;
    // The section a header names, or an entry's key.
    std::string name;
    std::string value;
};

// Reads one line, its line end already removed: every space goes, a "#" starts a comment,
// "[" starts a header and the first "=" parts an entry's key from its value.
IniLine ReadIniLine(std::string line);

// A whole configuration file read at once. Reading never fails: whatever cannot be
// read is simply absent, and absent entries read as empty.
class IniFile
{
public:
    using Sections = std::map<std::string, IniSection>;

    IniFile() = default;
    explicit IniFile(const std::string& path);

    // Reads the file into this object; entries already present are never replaced.
    void Load(const std::string& path);
    // Same as Load, from an already open stream.
    void Read(std::istream& in);
    // Same as Load, from the file's text already read.
    void ReadText(const std::string& text);

    // The section called `name`; an absent section is added empty first.
    IniSection& Section(const std::string& name) { return sections[name]; }

    Sections::iterator begin() { return sections.begin(); }
    Sections::iterator end() { return sections.end(); }
    Sections::const_iterator begin() const { return sections.begin(); }
    Sections::const_iterator end() const { return sections.end(); }
    bool empty() const { return sections.empty(); }
    std::size_t size() const { return sections.size(); }

    bool operator==(const IniFile& other) const { return sections == other.sections; }

private:
    Sections sections;
};

// Decimal integer at the start of `value` (after white space); 0 when there is none.
// Values beyond the 32-bit range saturate at its ends.
int ToInt(const std::string& value);

// Decimal real at the start of `value`; 0 when there is none. Only plain decimal
// notation counts (no hexadecimal, "inf" or "nan"), and the result is always finite.
float ToFloat(const std::string& value);

// The decimal real at the start of `value`, read as ToFloat reads it; none when there is
// no number there, so that "0" and "loud" can be told apart.
std::optional<float> ReadFloat(const std::string& value);
