#pragma once

#include <cmath>

// Small measures the sprite shaders take millions of times per build.
namespace Geometry
{
// The centre of the pixel at whole coordinate `pixel`.
inline float PixelCentre(int pixel)
{
    return static_cast<float>(pixel) + 0.5f;
}

// The length of (x, y); std::hypot's care for huge values costs time these never need.
inline float Length(float x, float y)
{
    return std::sqrt(x * x + y * y);
}

// `value` less the nearest whole multiple of `period`: from -period/2 to period/2. Cheaper
// than std::remainder, and exact enough for drawing.
inline float Remainder(float value, float period)
{
    return value - period * std::floor(value / period + 0.5f);
}
} // namespace Geometry
