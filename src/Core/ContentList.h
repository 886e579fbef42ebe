#pragma once

#include <istream>
#include <string>
#include <vector>

// A content list: records of "alias path", one a line. The alias ends at the first
// space; the path runs to the end of the line and may hold spaces.
class ContentList
{
public:
    struct Record
    {
        std::string alias;
        std::string path;
        bool operator==(const Record& other) const
        {
            return alias == other.alias && path == other.path;
        }
    };

    // Longest alias or path kept; the rest of an overlong field is skipped.
    static constexpr std::size_t MaxField = 255;

    static std::vector<Record> Read(std::istream& in);
};
