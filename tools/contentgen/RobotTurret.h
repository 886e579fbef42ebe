#pragma once

#include "Colour.h"

#include <SFML/System/Vector2.hpp>

// The robot opened up into its turret, seen from above: a round armoured base in the player's
// colour, a domed hub on top and a dark barrel that can recoil and flash.
class RobotTurret
{
public:
    // As wide as the ball, so the two shapes fold into each other.
    static constexpr float BaseRadius = 24.0f;
    static constexpr float HubRadius = 11.0f;
    // Where the barrel's tip lies when fully out: close to the edge of a 64-pixel frame.
    static constexpr float BarrelReach = 28.0f;

    // How the turret stands in one frame.
    struct Pose
    {
        // How far the barrel is out of the hub: 1 out, 0 pulled in.
        float barrel = 1.0f;
        // Pixels the barrel is pushed back by a shot.
        float recoil = 0.0f;
        // Strength of the muzzle flash, 0 for none.
        float flash = 0.0f;
    };

    explicit RobotTurret(sf::Color colour);

    // The turret (with its shadow) at (x, y) from its centre, the barrel along the unit vector
    // `facing`.
    Colour At(float x, float y, sf::Vector2f facing, const Pose& pose) const;

private:
    // A point of the picture: (x, y) on the screen from the centre, and the same point
    // measured along the barrel and across it.
    struct Spot
    {
        float x;
        float y;
        float along;
        float across;
        float distance;
    };

    Colour Base(const Spot& spot) const;
    Colour Hub(const Spot& spot) const;
    Colour Barrel(const Spot& spot, sf::Vector2f facing, float tip) const;
    static Colour MuzzleFlash(const Spot& spot, float tip, float strength);

    Colour plate;
    Colour skirt;
    Colour hub;
    Colour gunmetal;
    Colour seam;
    Colour rivet;
};
