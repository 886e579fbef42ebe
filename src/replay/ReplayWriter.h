#pragma once

#include "replay/Recording.h"

#include <filesystem>
#include <string>

// Writes replay files. The format, all numbers little-endian:
//
//   "TFREPLAY", format version (one byte), then as whole or signed numbers, floats, texts
//   (length, bytes): the game's version, the rules' hash (8 bytes), the arena played (its
//   section of the level file; format 1 has none: the first), the line-up (count,
//   then per robot its controller, player number, name, bot flag and start), the clock
//   reads, the step count, the step times, one track per robot (length, bytes), the
//   checkpoints (count, then step and 8-byte hash each), the result; last, the FNV-1a
//   hash of everything before it (8 bytes), which a damaged or cut file fails.
class ReplayWriter
{
public:
    static constexpr const char* Magic = "TFREPLAY";
    static constexpr std::uint8_t FormatVersion = 2;
    // The oldest format still read: its matches were all played on the first arena.
    static constexpr std::uint8_t OldestFormat = 1;

    // The version of the game that writes and plays replays.
    static std::string GameVersion();

    static std::string Encode(const Recording& recording);
    // Writes the file whole or not at all; false, with `why`, when it cannot.
    static bool Save(const std::filesystem::path& file, const Recording& recording,
                     std::string& why);
};
