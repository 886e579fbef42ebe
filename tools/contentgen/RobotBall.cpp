#include "RobotBall.h"

#include "Geometry.h"
#include "Light.h"

#include <cmath>

namespace
{
constexpr float BandHalfWidth = 0.24f;
constexpr float BandRim = 0.30f;
constexpr float AxleCap = 0.9f;
constexpr float BoltSide = 0.62f;
constexpr float BoltSize = 0.14f;

// How far, in radians, `angle` lies from the nearest multiple of `period`.
float FromNearest(float angle, float period)
{
    return std::abs(Geometry::Remainder(angle, period));
}
} // namespace

RobotBall::RobotBall(sf::Color colour)
    : panel(Colour::From(colour)), band(Colour::From(sf::Color(126, 132, 146))),
      groove(Colour::From(sf::Color(46, 50, 60))), seam(Colour::From(sf::Color(30, 30, 40))),
      bolt(Colour::From(sf::Color(214, 218, 226))), axle(Colour::From(sf::Color(84, 88, 100)))
{
}

RobotBall::Surface RobotBall::SurfaceAt(float side, float around) const
{
    const float across = std::abs(side);
    if (across > AxleCap)
    {
        return {axle, 0.5f};
    }
    if (across < BandHalfWidth)
    {
        // Tread grooves twice as dense as the panel seams.
        const bool inGroove = FromNearest(around, PatternTurn / 2.0f) < 0.07f;
        return {inGroove ? groove : band, inGroove ? 0.1f : 0.6f};
    }
    if (across < BandRim || across > AxleCap - 0.04f)
    {
        return {seam, 0.2f};
    }
    if (FromNearest(around, PatternTurn) < 0.05f)
    {
        return {seam, 0.2f};
    }
    const float toBolt =
        Geometry::Length(FromNearest(around - PatternTurn / 2.0f, PatternTurn), across - BoltSide);
    if (toBolt < BoltSize)
    {
        return {toBolt < BoltSize * 0.7f ? bolt : seam, 0.7f};
    }
    return {panel, 0.35f};
}

Colour RobotBall::At(float x, float y, sf::Vector2f facing, float roll) const
{
    const float distance = Geometry::Length(x, y);
    if (distance >= Radius + Outline)
    {
        return {};
    }
    if (distance >= Radius)
    {
        return seam;
    }
    // The visible point of the sphere: its normal, with z towards the viewer.
    const float nx = x / Radius;
    const float ny = y / Radius;
    const float nz = std::sqrt(std::max(0.0f, 1.0f - nx * nx - ny * ny));
    const float forward = nx * facing.x + ny * facing.y;
    const float side = ny * facing.x - nx * facing.y;
    // Rolling carries the top of the ball forwards, so the pattern under a fixed point of
    // view is the one from `roll` radians further back.
    const Surface surface = SurfaceAt(side, std::atan2(forward, nz) - roll);
    return surface.colour.Lit(Light::On(nx, ny, nz),
                              surface.gloss * Light::Gloss(nx, ny, nz, 24.0f));
}
