#pragma once

#include <cstdint>

// Where a match stands; the values are fixed.
enum class MatchPhase : std::int32_t
{
    Starting = 0, // the start delay runs; the robots are not in play yet
    Playing = 1,  // the match runs
    Ending = 2,   // a winner has been named; the end delay runs
};
