#include "Light.h"

#include "Geometry.h"

#include <algorithm>
#include <cmath>

namespace
{
// The direction towards the light, normalised: left, up and towards the viewer.
constexpr float ToLightX = -0.46f;
constexpr float ToLightY = -0.56f;
constexpr float ToLightZ = 0.688f;
constexpr float Ambient = 0.38f;
constexpr float Diffuse = 0.78f;
} // namespace

float Light::On(float x, float y, float z)
{
    return Ambient + Diffuse * std::max(0.0f, x * ToLightX + y * ToLightY + z * ToLightZ);
}

float Light::Gloss(float x, float y, float z, float sharpness)
{
    // The half-way vector between the light and the viewer, who looks straight down.
    const float hx = ToLightX;
    const float hy = ToLightY;
    const float hz = ToLightZ + 1.0f;
    const float length = std::sqrt(hx * hx + hy * hy + hz * hz);
    const float facing = (x * hx + y * hy + z * hz) / length;
    // Away from the spot the highlight is far below one step of a colour channel.
    return facing > 0.5f ? std::pow(facing, sharpness) : 0.0f;
}

Colour Light::Shadow(float x, float y, float radius)
{
    const float distance = Geometry::Length(x - 0.12f * radius, y - 0.16f * radius);
    const float cover = std::clamp((radius + 1.5f - distance) / 3.0f, 0.0f, 1.0f);
    return {0.0f, 0.0f, 0.02f, 0.38f * cover};
}
