#pragma once

// Scripted hands for the whole-program tests and the benchmarks. A round for two players: two mice
// join, Green rolls onto the start box and folds into a turret there, the match starts, Blue rolls
// into the void and Green wins.
#include <sstream>
#include <string>

// Times count from the game's first poll of the mice, at the menu's first frame.

// One mouse joins, rolls from (480, 724) onto the start box at (1000, 430) and folds into a
// turret there, which starts a match against whatever bots are in the menu.
inline std::string SoloJoinScript()
{
    std::ostringstream script;
    script << "mouse One\nat 300 move 0 10 0\n";
    for (int at = 1000; at <= 1800; at += 100)
    {
        script << "at " << at << " move 0 87 -49\n";
    }
    script << "at 1900 press 0 left\nat 1950 release 0 left\n";
    return script.str();
}

inline std::string RoundScript()
{
    std::ostringstream script;
    // Green joins first; Blue joins beside it once Green has rolled past.
    script << "mouse One\nmouse Two\n"
           << "at 300 move 0 10 0\nat 2000 move 1 10 0\n";
    // Green rolls up and right from (480, 724) straight at the box at (1000, 430)…
    for (int at = 1000; at <= 1800; at += 100)
    {
        script << "at " << at << " move 0 87 -49\n";
    }
    // …and folds into a turret on it, which stops it there.
    script << "at 1900 press 0 left\nat 1950 release 0 left\n";
    // Blue keeps its player awake in the menu, then rolls up into the void in the match.
    script << "at 2500 move 1 0 1\nat 4000 move 1 0 -1\n";
    for (int at = 11000; at <= 20000; at += 100)
    {
        script << "at " << at << " move 1 0 -100\n";
    }
    return script.str();
}
