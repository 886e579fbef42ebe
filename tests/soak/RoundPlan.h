#pragma once

#include <random>

// When in a round the bot pulls out a mouse.
enum class UnplugMoment
{
    None,
    Menu,      // a robot that joined leaves with its mouse before the match
    Countdown, // a robot is sent rolling and loses its mouse while the match counts down
    Match,     // a robot loses its mouse in the middle of the match
};

// How the soak's bot plays one round: a start menu and the match it starts.
struct RoundPlan
{
    // Rounds take turns at unplugging, folding on the start box, idling out of the menu
    // and trying for a draw, so every few rounds cover all of them.
    static RoundPlan ForRound(int round, std::mt19937& random);

    // Mice the round uses up or needs at hand.
    int MiceNeeded() const;

    int robots = 2; // robots that play the match
    UnplugMoment unplug = UnplugMoment::None;
    bool idleLeaver = false;   // one more robot joins and is left alone until it leaves
    bool turretOnBox = false;  // the starter folds into a turret on the start box
    bool drawAttempt = false;  // two robots dive into the void together at once
    float fightTime = 3000.0f; // milliseconds of play before robots leave the arena
};
