#include "Canvas.h"

#include <algorithm>
#include <cmath>

Canvas::Canvas(unsigned width, unsigned height, sf::Color fill)
{
    image.create(width, height, fill);
}

void Canvas::Blend(int x, int y, sf::Color colour)
{
    if (x < 0 || y < 0 || x >= static_cast<int>(Width()) || y >= static_cast<int>(Height()))
    {
        return;
    }
    const sf::Color under = image.getPixel(x, y);
    const float a = colour.a / 255.0f;
    const float keep = 1.0f - a;
    const auto mix = [a, keep](sf::Uint8 over, sf::Uint8 base)
    { return static_cast<sf::Uint8>(std::lround(over * a + base * keep)); };
    const auto alpha = static_cast<sf::Uint8>(std::lround(colour.a + under.a * keep));
    image.setPixel(x, y,
                   sf::Color(mix(colour.r, under.r), mix(colour.g, under.g), mix(colour.b, under.b),
                             std::max<sf::Uint8>(alpha, under.a)));
}

void Canvas::Paint(int x, int y, sf::Color colour)
{
    if (x < 0 || y < 0 || x >= static_cast<int>(Width()) || y >= static_cast<int>(Height()))
    {
        return;
    }
    const sf::Color under = image.getPixel(x, y);
    const float over = colour.a / 255.0f;
    const float below = under.a / 255.0f * (1.0f - over);
    const float cover = over + below;
    if (cover <= 0.0f)
    {
        return;
    }
    const auto mix = [over, below, cover](sf::Uint8 top, sf::Uint8 base)
    { return static_cast<sf::Uint8>(std::lround((top * over + base * below) / cover)); };
    image.setPixel(x, y,
                   sf::Color(mix(colour.r, under.r), mix(colour.g, under.g), mix(colour.b, under.b),
                             static_cast<sf::Uint8>(std::lround(cover * 255.0f))));
}

void Canvas::VerticalGradient(sf::Color top, sf::Color bottom)
{
    for (unsigned y = 0; y < Height(); ++y)
    {
        const float t = Height() > 1 ? static_cast<float>(y) / (Height() - 1) : 0.0f;
        const auto lerp = [t](sf::Uint8 a, sf::Uint8 b)
        { return static_cast<sf::Uint8>(std::lround(a + (b - a) * t)); };
        const sf::Color row(lerp(top.r, bottom.r), lerp(top.g, bottom.g), lerp(top.b, bottom.b),
                            lerp(top.a, bottom.a));
        for (unsigned x = 0; x < Width(); ++x)
        {
            image.setPixel(x, y, row);
        }
    }
}

void Canvas::Disc(float cx, float cy, float radius, sf::Color colour)
{
    const int left = static_cast<int>(std::floor(cx - radius - 1));
    const int right = static_cast<int>(std::ceil(cx + radius + 1));
    const int top = static_cast<int>(std::floor(cy - radius - 1));
    const int bottom = static_cast<int>(std::ceil(cy + radius + 1));
    for (int y = top; y <= bottom; ++y)
    {
        for (int x = left; x <= right; ++x)
        {
            const float distance = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            const float cover = std::clamp(radius - distance + 0.5f, 0.0f, 1.0f);
            if (cover > 0.0f)
            {
                sf::Color c = colour;
                c.a = static_cast<sf::Uint8>(std::lround(colour.a * cover));
                Blend(x, y, c);
            }
        }
    }
}

void Canvas::Glow(float cx, float cy, float radius, sf::Color colour)
{
    for (int y = static_cast<int>(cy - radius); y <= static_cast<int>(cy + radius); ++y)
    {
        for (int x = static_cast<int>(cx - radius); x <= static_cast<int>(cx + radius); ++x)
        {
            const float t = 1.0f - std::hypot(x + 0.5f - cx, y + 0.5f - cy) / radius;
            if (t > 0.0f)
            {
                sf::Color c = colour;
                c.a = static_cast<sf::Uint8>(std::lround(colour.a * t * t));
                Blend(x, y, c);
            }
        }
    }
}

void Canvas::Rectangle(int left, int top, int width, int height, sf::Color colour)
{
    for (int y = top; y < top + height; ++y)
    {
        for (int x = left; x < left + width; ++x)
        {
            Blend(x, y, colour);
        }
    }
}
