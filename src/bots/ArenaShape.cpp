#include "bots/ArenaShape.h"

#include "Core/IniFile.h"

#include <cmath>

namespace
{
// A field without a size (a damaged level file) is still some platform to steer by.
float Side(float size)
{
    constexpr float Smallest = 2.0f;
    return size > Smallest && std::isfinite(size) ? size : Smallest;
}
} // namespace

ArenaShape::ArenaShape(sf::Vector2f fieldMiddle, sf::Vector2f size)
    : middle(fieldMiddle), halfSize(Side(size.x) * 0.5f, Side(size.y) * 0.5f)
{
}

ArenaShape ArenaShape::FromLevelFile(const std::string& arena)
{
    IniSection level = IniFile("Config/Gameplay.ini").Section(arena);
    return ArenaShape({ToFloat(level.Value("FieldMiddleX")), ToFloat(level.Value("FieldMiddleY"))},
                      {ToFloat(level.Value("FieldSizeX")), ToFloat(level.Value("FieldSizeY"))});
}

ArenaShape ArenaShape::MeasuredOn(const CollisionMask& deathZone) const
{
    const sf::Vector2u size = deathZone.Size();
    const int centreX = static_cast<int>(size.x / 2);
    const int centreY = static_cast<int>(size.y / 2);
    // Not solid to the robot, which is the first of the pair the collision test reads.
    const auto platform = [&deathZone, size](int x, int y)
    {
        return x >= 0 && y >= 0 && x < static_cast<int>(size.x) && y < static_cast<int>(size.y) &&
               !deathZone.SolidAsFirst(static_cast<unsigned>(x), static_cast<unsigned>(y));
    };
    if (!platform(centreX, centreY))
    {
        return *this;
    }
    // Half the platform's width along the middle row, half its height down the middle
    // column, each the mean of both sides.
    const auto stepsOut = [&platform, centreX, centreY](int dx, int dy)
    {
        int steps = 0;
        while (platform(centreX + dx * (steps + 1), centreY + dy * (steps + 1)))
        {
            ++steps;
        }
        return static_cast<float>(steps);
    };
    const float width = stepsOut(1, 0) + stepsOut(-1, 0);
    const float height = stepsOut(0, 1) + stepsOut(0, -1);
    return ArenaShape(middle, {width, height});
}

float ArenaShape::Reach(sf::Vector2f at) const
{
    const float x = (at.x - middle.x) / halfSize.x;
    const float y = (at.y - middle.y) / halfSize.y;
    return std::sqrt(x * x + y * y);
}

sf::Vector2f ArenaShape::Outwards(sf::Vector2f at) const
{
    // The ellipse's normal: across the narrow side, the rim is nearer than straight out.
    sf::Vector2f normal((at.x - middle.x) / (halfSize.x * halfSize.x),
                        (at.y - middle.y) / (halfSize.y * halfSize.y));
    const float length = std::hypot(normal.x, normal.y);
    return length > 0.0f ? normal / length : sf::Vector2f(0.0f, -1.0f);
}

sf::Vector2f ArenaShape::PointAt(float reach, float angle) const
{
    return middle +
           sf::Vector2f(std::cos(angle) * halfSize.x, std::sin(angle) * halfSize.y) * reach;
}
