#include "RobotTurret.h"

#include "Geometry.h"
#include "Light.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float Pi = 3.14159265f;
constexpr float SkirtRadius = 19.5f;
constexpr float Outline = 1.2f;
constexpr float SeamWidth = 0.6f;
constexpr float Plates = 6.0f;
constexpr float BarrelHalfWidth = 3.0f;
constexpr float BrakeHalfWidth = 4.2f;
constexpr float BrakeLength = 4.5f;

float Clamp01(float value)
{
    return std::clamp(value, 0.0f, 1.0f);
}
} // namespace

RobotTurret::RobotTurret(sf::Color colour)
    : plate(Colour::From(colour)), skirt(Colour::From(colour).Lit(0.62f)),
      hub(Colour::From(colour).Towards(Colour::From(sf::Color(150, 156, 168)), 0.45f)),
      gunmetal(Colour::From(sf::Color(60, 64, 76))), seam(Colour::From(sf::Color(30, 30, 40))),
      rivet(Colour::From(sf::Color(214, 218, 226)))
{
}

Colour RobotTurret::Base(const Spot& spot) const
{
    const float distance = spot.distance;
    if (distance >= BaseRadius + Outline)
    {
        return {};
    }
    if (distance >= BaseRadius || std::abs(distance - SkirtRadius) < SeamWidth / 2.0f)
    {
        return seam;
    }
    // The plates turn with the barrel; a seam every sixth of the way round, none under it.
    const float plateEdge =
        Geometry::Remainder(std::atan2(spot.across, spot.along) + Pi / Plates, 2.0f * Pi / Plates);
    if (distance < SkirtRadius)
    {
        if (std::abs(plateEdge) * distance < SeamWidth / 2.0f)
        {
            return seam;
        }
        // A low dome.
        const float nx = spot.x / 46.0f;
        const float ny = spot.y / 46.0f;
        const float nz = std::sqrt(1.0f - nx * nx - ny * ny);
        return plate.Lit(Light::On(nx, ny, nz), 0.35f * Light::Gloss(nx, ny, nz, 20.0f));
    }
    // The skirt slopes down and out, with a rivet at the foot of every seam.
    const float nx = 0.7f * spot.x / distance;
    const float ny = 0.7f * spot.y / distance;
    const float nz = 0.714f;
    const float skirtMiddle = (SkirtRadius + BaseRadius) / 2.0f;
    if (Geometry::Length(plateEdge * skirtMiddle, distance - skirtMiddle) < 1.4f)
    {
        return rivet.Lit(Light::On(nx, ny, nz));
    }
    return skirt.Lit(Light::On(nx, ny, nz), 0.25f * Light::Gloss(nx, ny, nz, 12.0f));
}

Colour RobotTurret::Hub(const Spot& spot) const
{
    if (spot.distance >= HubRadius)
    {
        return {};
    }
    if (spot.distance >= HubRadius - 0.8f)
    {
        return seam;
    }
    const float nx = spot.x / (HubRadius * 1.1f);
    const float ny = spot.y / (HubRadius * 1.1f);
    const float nz = std::sqrt(1.0f - nx * nx - ny * ny);
    // A hatch towards the back of the dome.
    const float toHatch = Geometry::Length(spot.along + 3.5f, spot.across);
    const Colour surface = toHatch < 2.2f ? seam : toHatch < 3.0f ? rivet : hub;
    return surface.Lit(Light::On(nx, ny, nz), 0.8f * Light::Gloss(nx, ny, nz, 30.0f));
}

Colour RobotTurret::Barrel(const Spot& spot, sf::Vector2f facing, float tip) const
{
    const float along = spot.along;
    const bool inBrake = along > tip - BrakeLength;
    const float halfWidth = inBrake ? BrakeHalfWidth : BarrelHalfWidth;
    if (along < 0.0f || along > tip || std::abs(spot.across) >= halfWidth)
    {
        return {};
    }
    const float t = spot.across / halfWidth;
    if (std::abs(t) > 0.8f || along > tip - 0.7f || (inBrake && along < tip - BrakeLength + 0.7f))
    {
        return seam;
    }
    // A cylinder lying along the barrel.
    const float nx = -facing.y * t;
    const float ny = facing.x * t;
    const float nz = std::sqrt(1.0f - t * t);
    return gunmetal.Lit(Light::On(nx, ny, nz), 0.9f * Light::Gloss(nx, ny, nz, 14.0f));
}

Colour RobotTurret::MuzzleFlash(const Spot& spot, float tip, float strength)
{
    const float ahead = spot.along - tip;
    if (strength <= 0.0f || ahead < -14.0f)
    {
        return {};
    }
    const float across = spot.across;
    // A white-hot tongue straight out of the muzzle, two jets out of the brake's sides and an
    // orange glow around them all. The frame ends a few pixels past the muzzle, so the flash
    // spreads sideways rather than far forwards.
    const float size = 0.5f + 0.5f * strength;
    const float tongue =
        1.0f - Geometry::Length((ahead - 2.0f) / (4.5f * size), across / (4.0f * size));
    const float jets = 0.9f * (1.0f - Geometry::Length((ahead + 0.5f) / (2.6f * size),
                                                       (std::abs(across) - 6.0f) / (4.2f * size)));
    const float heat = strength * std::max(tongue, jets);
    // The glow is centred behind the muzzle so it fades out before the frame's edge.
    const float halo =
        1.0f - Geometry::Length((ahead + 3.0f) / (10.0f * size), across / (13.0f * size));
    const float glow = halo > 0.0f ? 0.9f * strength * std::sqrt(halo) : 0.0f;
    const Colour fire{1.0f, 0.45f, 0.08f, glow};
    if (heat <= 0.0f)
    {
        return fire;
    }
    const Colour yellow{1.0f, 0.8f, 0.25f, 0.0f};
    const Colour white{1.0f, 1.0f, 0.9f, 0.0f};
    const Colour flame = heat < 0.35f ? fire.Towards(yellow, heat / 0.35f)
                                      : yellow.Towards(white, Clamp01((heat - 0.35f) / 0.3f));
    return flame.WithAlpha(Clamp01(heat * 4.0f)).Over(fire);
}

Colour RobotTurret::At(float x, float y, sf::Vector2f facing, const Pose& pose) const
{
    const Spot spot{x, y, x * facing.x + y * facing.y, y * facing.x - x * facing.y,
                    Geometry::Length(x, y)};
    // Pulled in, the barrel hides under the hub.
    const float tip =
        HubRadius - 2.0f + (BarrelReach - HubRadius + 2.0f) * pose.barrel - pose.recoil;
    // From the top layer down, stopping at the first opaque one.
    Colour colour = MuzzleFlash(spot, tip, pose.flash);
    if (colour.a < 1.0f)
    {
        colour = colour.Over(Hub(spot));
    }
    if (colour.a < 1.0f)
    {
        colour = colour.Over(Barrel(spot, facing, tip));
    }
    if (colour.a < 1.0f)
    {
        colour = colour.Over(Base(spot));
    }
    return colour.a < 1.0f ? colour.Over(Light::Shadow(x, y, BaseRadius)) : colour;
}
