#include "RobotTransformation.h"

#include "Compass.h"
#include "Geometry.h"
#include "Light.h"
#include "RobotBall.h"
#include "RobotTurret.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float Pi = 3.14159265f;
constexpr float Petals = 6.0f;

// Eases from 0 at `from` to 1 at `to`.
float Ease(float from, float to, float value)
{
    const float t = std::clamp((value - from) / (to - from), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}
} // namespace

RobotTransformation::RobotTransformation(const RobotBall& rolled, const RobotTurret& armed)
    : ball(rolled), turret(armed)
{
}

Colour RobotTransformation::At(float x, float y, float progress) const
{
    const sf::Vector2f up = Compass::Facing(Compass::North);
    RobotTurret::Pose pose;
    pose.barrel = 1.0f - Ease(0.0f, 0.45f, progress);
    const float closed = Ease(0.25f, 1.0f, progress);
    const float distance = Geometry::Length(x, y);
    // The petals' inner edge runs from the rim to the middle.
    const float opening = (RobotBall::Radius + RobotBall::Outline) * (1.0f - closed);
    if (distance < opening || distance >= RobotBall::Radius + RobotBall::Outline)
    {
        return turret.At(x, y, up, pose);
    }
    Colour petal = ball.At(x, y, up, 0.0f);
    if (closed < 1.0f)
    {
        // Dark lips along the petals' edges, gone once they have met.
        const float toEdge =
            std::abs(Geometry::Remainder(std::atan2(y, x) + Pi / 2.0f, 2.0f * Pi / Petals)) *
            distance;
        if (distance - opening < 1.4f || toEdge < 0.7f)
        {
            petal = petal.Lit(0.35f + 0.65f * closed);
        }
    }
    return petal.Over(Light::Shadow(x, y, RobotBall::Radius));
}
