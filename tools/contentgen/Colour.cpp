/*
 * Converts between SFML's byte colours and float channels, clamping on the way back so that
 * overlit channels saturate instead of wrapping round.
 */
#include "Colour.h"

#include <algorithm>
#include <cmath>

namespace
{
sf::Uint8 Byte(float channel)
{
    return static_cast<sf::Uint8>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}
} // namespace

Colour Colour::From(sf::Color colour)
{
    return {colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, colour.a / 255.0f};
}

sf::Color Colour::ToColor() const
{
    return sf::Color(Byte(r), Byte(g), Byte(b), Byte(a));
}
