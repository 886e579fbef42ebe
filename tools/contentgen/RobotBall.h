#pragma once

#include "Colour.h"

#include <SFML/System/Vector2.hpp>

// The robot rolled up into its ball, seen from above: a shaded sphere with armour panels in
// the player's colour on both sides of a steel tread band. The band runs along the heading
// and the panels' seams and bolts cross it, so they visibly roll forwards as the ball turns.
class RobotBall
{
public:
    static constexpr float Radius = 24.0f;
    // The dark rim that keeps the ball readable on the light platform.
    static constexpr float Outline = 1.2f;
    // The surface pattern repeats after this turn, so a roll through it loops seamlessly.
    static constexpr float PatternTurn = 3.14159265f / 2.0f;

    explicit RobotBall(sf::Color colour);

    // The ball at (x, y) from its centre, heading along the unit vector `facing` and turned
    // forwards by `roll` radians; transparent off the ball.
    Colour At(float x, float y, sf::Vector2f facing, float roll) const;

private:
    struct Surface
    {
        Colour colour;
        float gloss;
    };
    // The surface at `side` (-1 to 1 along the axle) and `around` (radians about the axle).
    Surface SurfaceAt(float side, float around) const;

    Colour panel;
    Colour band;
    Colour groove;
    Colour seam;
    Colour bolt;
    Colour axle;
};
