#pragma once

#include <cstdint>

// What a robot is doing. The values are fixed: the play state sets Entering directly.
enum class PlayerState : std::int32_t
{
    Ball = 0,        // rolling, steered by its mouse
    BallToTower = 1, // folding into a turret
    TowerToBall = 2, // unfolding into a ball
    Tower = 3,       // standing turret, aiming with the mouse
    TowerArmed = 4,  // fires at the next fast flick
    TowerFiring = 5, // the shot is playing
    Exploding = 6,   // out of energy, the burst is playing
    Entering = 7,    // just activated; the next update makes it a ball
    Inactive = 8,    // out of play
};
