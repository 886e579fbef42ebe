/*
 * Checks what stands at a path and how large it is before reading it, with a size limit for each
 * kind but music. Both Read overloads go through ReadAll, which calls Open and then reads the
 * bytes; MayOpen makes the same check for libraries that open files themselves. A refusal comes
 * back as an Outcome with its reason in why, which ReadOrSay and MayOpen print.
 */
#include "Core/GameFile.h"

#include "Core/Printable.h"
#include "platform/PlainFile.h"

#include <iostream>
#include <limits>

namespace
{
constexpr std::uintmax_t MiB = 1024 * 1024;

const char* KindName(GameFile::Kind kind)
{
    switch (kind)
    {
    case GameFile::Kind::Settings:
        return "settings file";
    case GameFile::Kind::Script:
        return "mouse script";
    case GameFile::Kind::Replay:
        return "replay";
    case GameFile::Kind::Picture:
        return "picture";
    case GameFile::Kind::Sound:
        return "sound";
    case GameFile::Kind::Font:
        return "font";
    case GameFile::Kind::Music:
        return "music";
    }
    return "file";
}

bool IsContent(GameFile::Kind kind)
{
    return kind != GameFile::Kind::Settings && kind != GameFile::Kind::Script &&
           kind != GameFile::Kind::Replay;
}

// Opens `path` without waiting on anything and checks what it is before anything is read.
GameFile::Outcome Open(const std::string& path, GameFile::Kind kind, PlainFile& file,
                       std::uintmax_t& size, std::string& why)
{
    switch (file.Open(path, size, why))
    {
    case PlainFile::Opened::Missing:
        return GameFile::Outcome::Missing;
    case PlainFile::Opened::Failed:
        return GameFile::Outcome::Failed;
    case PlainFile::Opened::NotPlain:
        return GameFile::Outcome::Refused;
    case PlainFile::Opened::Plain:
        break;
    }
    // The limit itself is still accepted: a settings file of 1048576 bytes is read, one of 1048577
    // is refused with "at most 1 MiB". Music's limit is the largest value of the type, so no size
    // exceeds it.
    if (size > GameFile::Largest(kind))
    {
        why = std::to_string(size) + " bytes, more than any " + KindName(kind) + " (at most " +
              std::to_string(GameFile::Largest(kind) / MiB) + " MiB)";
        return GameFile::Outcome::Refused;
    }
    return GameFile::Outcome::Read;
}

// Bytes is std::string or std::vector<char>. After an outcome other than Read it is left empty, so
// a caller is not handed part of a file that failed.
template <typename Bytes>
GameFile::Outcome ReadAll(const std::string& path, GameFile::Kind kind, Bytes& bytes,
                          std::string& why)
{
    bytes.clear();
    PlainFile file;
    std::uintmax_t size = 0;
    const GameFile::Outcome opened = Open(path, kind, file, size, why);
    if (opened != GameFile::Outcome::Read)
    {
        return opened;
    }
    // Read at its known size, so that the buffer holds no more room than the file takes.
    bytes.resize(static_cast<std::size_t>(size));
    std::size_t done = 0;
    while (done < bytes.size())
    {
        const long long n = file.Read(bytes.data() + done, bytes.size() - done, why);
        if (n <= 0)
        {
            // The file ended before its known size: with 10000 bytes expected and 6000 read, those
            // 6000 are kept and the outcome is Read. A negative count is a failure and keeps
            // nothing.
            bytes.resize(n == 0 ? done : 0);
            return n == 0 ? GameFile::Outcome::Read : GameFile::Outcome::Failed;
        }
        done += static_cast<std::size_t>(n);
    }
    // A file that grew meanwhile reads on, no further than its kind's limit.
    char more[4096];
    for (;;)
    {
        const long long n = file.Read(more, sizeof more, why);
        if (n <= 0)
        {
            if (n < 0)
            {
                bytes.clear();
            }
            return n == 0 ? GameFile::Outcome::Read : GameFile::Outcome::Failed;
        }
        // Tested before the insert, so bytes never grows past the limit, however long the file
        // goes on growing.
        if (bytes.size() + static_cast<std::size_t>(n) > GameFile::Largest(kind))
        {
            why = "grew beyond any " + std::string(KindName(kind)) + " while it was read";
            bytes.clear();
            return GameFile::Outcome::Refused;
        }
        bytes.insert(bytes.end(), more, more + n);
    }
}
} // namespace

std::uintmax_t GameFile::Largest(Kind kind)
{
    // The biggest shipped files: animation files of 12 KiB, pictures of 0.5 MiB, fonts of
    // 0.7 MiB, music of 1.7 MiB.
    switch (kind)
    {
    case Kind::Settings:
        return 1 * MiB;
    case Kind::Script:
        return 64 * MiB;
    case Kind::Replay:
        // A match of hours with eight robots stays below a few MiB.
        return 16 * MiB;
    case Kind::Picture:
    case Kind::Sound:
        return 256 * MiB;
    case Kind::Font:
        return 64 * MiB;
    case Kind::Music:
        break;
    }
    return std::numeric_limits<std::uintmax_t>::max();
}

GameFile::Outcome GameFile::Read(const std::string& path, Kind kind, std::string& bytes,
                                 std::string& why)
{
    return ReadAll(path, kind, bytes, why);
}

GameFile::Outcome GameFile::Read(const std::string& path, Kind kind, std::vector<char>& bytes,
                                 std::string& why)
{
    return ReadAll(path, kind, bytes, why);
}

bool GameFile::ReadOrSay(const std::string& path, Kind kind, std::string& bytes)
{
    std::string why;
    const Outcome outcome = Read(path, kind, bytes, why);
    // Only a refusal is printed; a missing file or a failed read gives false in silence, and the
    // caller decides what to say.
    if (outcome == Outcome::Refused)
    {
        SayRefused(path, kind, why);
    }
    return outcome == Outcome::Read;
}

bool GameFile::MayOpen(const std::string& path, Kind kind)
{
    PlainFile file;
    std::uintmax_t size = 0;
    std::string why;
    // Failed passes as Missing does, leaving the library to report it. Only the opening and the
    // size are checked; no content is read.
    if (Open(path, kind, file, size, why) == Outcome::Refused)
    {
        SayRefused(path, kind, why);
        return false;
    }
    return true;
}

void GameFile::SayRefused(const std::string& path, Kind kind, const std::string& why)
{
    // Content kinds carry the prefix; lines about settings, scripts and replays start with the
    // path.
    std::cout << (IsContent(kind) ? "[ContentManager]: " : "") << Printable(path) << ": " << why
              << "; it is not read\n";
}
