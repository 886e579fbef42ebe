#include "Core/ContentList.h"

namespace
{
// Reads up to `end` (consumed) or the end of the file, keeping at most MaxField bytes.
// False when the end of the file came before the first byte.
bool ReadField(std::istream& in, char end, std::string& field)
{
    field.clear();
    std::streambuf& buffer = *in.rdbuf();
    int c = buffer.sbumpc();
    if (c == std::char_traits<char>::eof())
    {
        return false;
    }
    while (c != std::char_traits<char>::eof() && c != end)
    {
        if (field.size() < ContentList::MaxField)
        {
            field.push_back(static_cast<char>(c));
        }
        c = buffer.sbumpc();
    }
    return true;
}
} // namespace

std::vector<ContentList::Record> ContentList::Read(std::istream& in)
{
    std::vector<Record> records;
    if (!in.rdbuf())
    {
        return records;
    }
    Record record;
    // The buffer is read directly, so a failing read comes as the library's exception rather
    // than a stream state: a folder, for one, opens like a file and fails at its first read.
    try
    {
        // A line without a space runs on into the next lines: its text is part of the alias.
        while (ReadField(in, ' ', record.alias))
        {
            ReadField(in, '\n', record.path);
            if (!record.path.empty() && record.path.back() == '\r')
            {
                record.path.pop_back();
            }
            records.push_back(record);
        }
    }
    catch (const std::ios_base::failure&)
    {
        // The list ends at the failure, with the records read before it.
    }
    return records;
}
