#pragma once

#include <cstdint>
#include <string>

// The files that decide how a match plays (the level, the players, the power-ups, the
// rules and the commentator, below Config/), hashed: a replay is only played with the
// files it was recorded with. The window's, the mice's and the bots' settings, and
// anything else kept there (a mouse script), do not count.
class RulesFiles
{
public:
    static std::uint64_t Hash(const std::string& configFolder = "Config");
};
