#pragma once

#include <SFML/System/Vector2.hpp>
#include <cmath>

// The sixteen directions a robot's sprites are drawn for, in the order of their screen
// angles: east first, then clockwise on the screen (y grows downwards), 22.5° apart. The game
// appends a direction's name to an animation's base name.
class Compass
{
public:
    static constexpr int Directions = 16;

    static const char* Name(int direction)
    {
        static const char* const names[Directions] = {"E",  "ESE", "SE", "SSE", "S",  "SSW",
                                                      "SW", "WSW", "W",  "WNW", "NW", "NNW",
                                                      "N",  "NNE", "NE", "ENE"};
        return names[direction];
    }

    // The unit vector pointing that way on the screen.
    static sf::Vector2f Facing(int direction)
    {
        const float angle = static_cast<float>(direction) * 2.0f * 3.14159265f / Directions;
        return {std::cos(angle), std::sin(angle)};
    }

    // Straight up the screen: the turret's barrel at the start of its transformation.
    static constexpr int North = 12;
};
