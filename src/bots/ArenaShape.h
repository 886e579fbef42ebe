#pragma once

#include "Core/CollisionMask.h"

#include <SFML/System/Vector2.hpp>
#include <string>

// The platform as a player sees it: an ellipse of the level's field size
// around the field's middle. Outside it lies the void.
class ArenaShape
{
public:
    ArenaShape(sf::Vector2f middle, sf::Vector2f size);
    // An arena's own field, from its section of "Config/Gameplay.ini".
    static ArenaShape FromLevelFile(const std::string& arena = "Level1");
    // The same middle with the platform's size measured on the death zone's mask (laid
    // with its centre on the middle), where the void is solid. Unchanged when the mask
    // has no platform at its centre.
    ArenaShape MeasuredOn(const CollisionMask& deathZone) const;

    // 0 in the middle, 1 on the rim, beyond 1 over the void.
    float Reach(sf::Vector2f at) const;
    // The way to the nearest part of the rim, as a unit vector.
    sf::Vector2f Outwards(sf::Vector2f at) const;
    // The point at `reach` in the direction `angle` (radians, clockwise on the screen).
    sf::Vector2f PointAt(float reach, float angle) const;
    sf::Vector2f Middle() const { return middle; }

private:
    sf::Vector2f middle;
    sf::Vector2f halfSize;
};
