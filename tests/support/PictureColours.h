#pragma once

#include <SFML/Graphics/Image.hpp>
#include <climits>
#include <cstdlib>

// True when `pixel` is closer than `tolerance` to `colour` in every channel: the robots'
// and texts' colours come out of the software renderer a little off.
inline bool NearColour(sf::Color pixel, sf::Color colour, int tolerance)
{
    return std::abs(pixel.r - colour.r) < tolerance && std::abs(pixel.g - colour.g) < tolerance &&
           std::abs(pixel.b - colour.b) < tolerance;
}

// How many pixels of the rows from `top` up to `bottom` are near `colour`.
inline int PixelsNear(const sf::Image& picture, sf::Color colour, int tolerance, unsigned top = 0,
                      unsigned bottom = UINT_MAX)
{
    int count = 0;
    for (unsigned y = top; y < bottom && y < picture.getSize().y; ++y)
    {
        for (unsigned x = 0; x < picture.getSize().x; ++x)
        {
            count += NearColour(picture.getPixel(x, y), colour, tolerance) ? 1 : 0;
        }
    }
    return count;
}
