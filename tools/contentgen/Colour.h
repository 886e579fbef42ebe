#pragma once

#include <SFML/Graphics/Color.hpp>

// A colour with float channels in 0..1 and straight alpha. Shaders mix and light these per
// sample; only the averaged pixel is rounded into a picture.
struct Colour
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    static Colour From(sf::Color colour);
    sf::Color ToColor() const;

    // This colour laid over `under`.
    Colour Over(const Colour& under) const
    {
        const float below = under.a * (1.0f - a);
        const float alpha = a + below;
        if (alpha <= 0.0f)
        {
            return {};
        }
        return {(r * a + under.r * below) / alpha, (g * a + under.g * below) / alpha,
                (b * a + under.b * below) / alpha, alpha};
    }
    // A surface of this colour under `light` (1 is full light) with `gloss` white added.
    Colour Lit(float light, float gloss = 0.0f) const
    {
        return {r * light + gloss, g * light + gloss, b * light + gloss, a};
    }
    // Part way (t from 0 to 1) towards `other`, alpha included.
    Colour Towards(const Colour& other, float t) const
    {
        return {r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t,
                a + (other.a - a) * t};
    }
    Colour WithAlpha(float alpha) const { return {r, g, b, alpha}; }
};
