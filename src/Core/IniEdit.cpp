#include "Core/IniEdit.h"

#include "Core/IniFile.h"

#include <vector>

namespace
{
struct TextLine
{
    std::string content;
    // "\n", "\r\n", or nothing for a last line without a line feed.
    std::string end;
};

// The lines as IniFile splits them: a CR belongs to the line end only before an LF.
std::vector<TextLine> SplitLines(const std::string& text)
{
    std::vector<TextLine> lines;
    std::size_t start = 0;
    while (start < text.size())
    {
        const std::size_t feed = text.find('\n', start);
        if (feed == std::string::npos)
        {
            lines.push_back({text.substr(start), ""});
            break;
        }
        const bool crlf = feed > start && text[feed - 1] == '\r';
        const std::size_t contentEnd = crlf ? feed - 1 : feed;
        lines.push_back({text.substr(start, contentEnd - start), crlf ? "\r\n" : "\n"});
        start = feed + 1;
    }
    return lines;
}

std::string JoinLines(const std::vector<TextLine>& lines)
{
    std::string text;
    for (const TextLine& line : lines)
    {
        text += line.content + line.end;
    }
    return text;
}

std::string LineEndOf(const std::vector<TextLine>& lines)
{
    return !lines.empty() && !lines.front().end.empty() ? lines.front().end : "\n";
}

// An entry line of `key` with its value replaced; the spaces around the old value and a
// comment after it stay where they were.
std::string WithEntryValue(const std::string& content, const std::string& value)
{
    const std::size_t comment = std::min(content.find('#'), content.size());
    const std::size_t equals = content.find('=');
    if (equals >= comment)
    {
        // A key on its own ("flag"): the value goes after its last non-space character.
        const std::size_t keyEnd = content.find_last_not_of(' ', comment - 1) + 1;
        return content.substr(0, keyEnd) + " = " + value + content.substr(keyEnd);
    }
    const std::string old = content.substr(equals + 1, comment - equals - 1);
    const std::size_t first = old.find_first_not_of(' ');
    const bool commentFollows = comment < content.size();
    std::string lead;
    std::string trail;
    if (first == std::string::npos && value.empty())
    {
        // Already empty: saved again, the line stays as it is.
        return content;
    }
    if (first == std::string::npos)
    {
        // No value yet: spaced like the key's side of the "=".
        const bool spaced = !old.empty() || (equals > 0 && content[equals - 1] == ' ');
        lead = spaced ? " " : "";
        trail = commentFollows ? " " : "";
    }
    else
    {
        lead = old.substr(0, first);
        trail = old.substr(old.find_last_not_of(' ') + 1);
    }
    return content.substr(0, equals + 1) + lead + value + trail + content.substr(comment);
}

// Makes the line before `position` end with a line feed, so a line can follow it. A
// carriage return at the end of that line is part of it as long as no line feed follows;
// a space, which the reader drops, keeps it part of the line once one does.
void EndLineBefore(std::vector<TextLine>& lines, std::size_t position, const std::string& end)
{
    if (position > 0 && lines[position - 1].end.empty())
    {
        TextLine& last = lines[position - 1];
        if (!last.content.empty() && last.content.back() == '\r')
        {
            last.content += ' ';
        }
        last.end = end;
    }
}
} // namespace

bool IsIniWord(const std::string& word)
{
    return word.find_first_of(" #=[]\r\n") == std::string::npos;
}

std::string WithIniValue(const std::string& text, const std::string& section,
                         const std::string& key, const std::string& value)
{
    std::vector<TextLine> lines = SplitLines(text);
    const std::string end = LineEndOf(lines);
    // Keys before the first header belong to the section with the empty name.
    std::string current;
    bool sectionSeen = section.empty();
    bool inFirstBlock = section.empty();
    std::size_t insertAt = 0;
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        const IniLine read = ReadIniLine(lines[i].content);
        if (read.kind == IniLine::Kind::Header)
        {
            current = read.name;
            inFirstBlock = current == section && !sectionSeen;
            if (inFirstBlock)
            {
                sectionSeen = true;
                insertAt = i + 1;
            }
        }
        else if (read.kind == IniLine::Kind::Entry && current == section)
        {
            if (read.name == key)
            {
                lines[i].content = WithEntryValue(lines[i].content, value);
                return JoinLines(lines);
            }
            if (inFirstBlock)
            {
                insertAt = i + 1;
            }
        }
    }
    const TextLine entry{key + " = " + value, end};
    if (sectionSeen)
    {
        EndLineBefore(lines, insertAt, end);
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), entry);
        return JoinLines(lines);
    }
    EndLineBefore(lines, lines.size(), end);
    if (!lines.empty())
    {
        lines.push_back({"", end});
    }
    lines.push_back({"[" + section + "]", end});
    lines.push_back(entry);
    return JoinLines(lines);
}
