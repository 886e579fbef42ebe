#pragma once

#include <string>

// Whether `word` can be written as a section name, key or value that IniFile reads back
// unchanged: no spaces (the reader drops them), no "#", "=", "[" or "]", no line ends.
bool IsIniWord(const std::string& word);

// `text`, a configuration file, with `key` of `section` set to `value` the way IniFile
// will read it, and every other byte as it was. The entry IniFile reads (the first one)
// keeps its spacing and comment and gets the new value; an absent key joins the first
// block of its section, after its last entry; an absent section is added at the end.
// New lines end as the file's first line does. All three names must be IniWords.
std::string WithIniValue(const std::string& text, const std::string& section,
                         const std::string& key, const std::string& value);
