#pragma once

#include "Core/CollisionMask.h"

#include <SFML/System/Vector2.hpp>
#include <memory>
#include <string>
#include <vector>

// The platform as a player sees it. Made from the level alone it is an ellipse of the
// level's field size around the field's middle; measured on the death zone's mask it is
// whatever shape the mask leaves: islands, a ring round a hole. Outside it lies the void.
class ArenaShape
{
public:
    ArenaShape(sf::Vector2f middle, sf::Vector2f size);
    // An arena's own field, from its section of "Config/Gameplay.ini".
    static ArenaShape FromLevelFile(const std::string& arena = "Level1");
    // The platform the death zone's mask (laid with its centre on the middle, solid over
    // the void) leaves. Unchanged when the mask leaves no platform.
    ArenaShape MeasuredOn(const CollisionMask& deathZone) const;

    // 0 on the platform's deepest point, 1 on the rim, beyond 1 over the void.
    float Reach(sf::Vector2f at) const;
    // The way to the nearest part of the rim, as a unit vector.
    sf::Vector2f Outwards(sf::Vector2f at) const;
    // The way away from the nearest part of the rim, towards safer ground, as a unit vector.
    sf::Vector2f Inwards(sf::Vector2f at) const;
    // The point at `reach` in the direction `angle` (radians, clockwise on the screen), on
    // the ellipse of the field.
    sf::Vector2f PointAt(float reach, float angle) const;
    // A point of the platform no further out than `reach`, picked by `share` and `angle`
    // (both from 0 to 1 spread evenly over the area when drawn evenly).
    sf::Vector2f PointWithin(float reach, float share, float angle) const;
    // Whether the straight way from `from` to `to` keeps within `reach` (or within the
    // reach it starts at, where that is further out).
    bool ClearWay(sf::Vector2f from, sf::Vector2f to, float reach) const;
    sf::Vector2f Middle() const { return middle; }

private:
    // How deep every square of the platform lies: the distance to the nearest void, in view
    // units, below 0 over the void.
    struct Depths
    {
        static constexpr float Cell = 8.0f; // view units a side
        sf::Vector2f origin;                // the top left of the first square
        int columns = 0;
        int rows = 0;
        std::vector<float> depth; // row by row
        float deepest = 1.0f;
        // The squares of the platform, deepest first.
        std::vector<int> byDepth;

        float At(sf::Vector2f point) const;
        sf::Vector2f Slope(sf::Vector2f point) const;
        sf::Vector2f CentreOf(int square) const;
    };

    static std::shared_ptr<const Depths> Measure(const CollisionMask& deathZone,
                                                 sf::Vector2f origin);

    sf::Vector2f middle;
    sf::Vector2f halfSize;
    std::shared_ptr<const Depths> depths; // none: the ellipse
};
