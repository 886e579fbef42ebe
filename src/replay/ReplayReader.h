#pragma once

#include "replay/Recording.h"

#include <cstdint>
#include <string>

// Reads replay files (see ReplayWriter for the format). A file is taken whole or refused
// with one line that says why: empty, of another game, cut short or damaged, of another
// format or game version, or asking for more than any match holds.
class ReplayReader
{
public:
    // The most a recording may hold: a day of 10 ms steps, and the robots of the largest
    // gathering of controllers.
    static constexpr std::uint64_t MostSteps = 100ull * 60 * 60 * 24;
    static constexpr std::uint64_t MostRobots = 64;
    static constexpr int MostControllers = 1024;

    // Fills `recording` from `bytes`; false, with `why`, when they are not a recording of
    // `gameVersion`.
    static bool Decode(const std::string& bytes, const std::string& gameVersion,
                       Recording& recording, std::string& why);
    // Reads the file `path`; false after one line of standard output saying why it is not
    // played.
    static bool Load(const std::string& path, const std::string& gameVersion, Recording& recording);
    // The line Load prints for a refused file (without its line end).
    static std::string Refusal(const std::string& path, const std::string& why);
};
