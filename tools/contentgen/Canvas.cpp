/*
 * Composites colours into an SFML image along two routes. Disc, Glow and Rectangle work out a byte
 * colour per pixel and pass it to Blend, while Paint and PaintTinted average float shader samples
 * and round once, in Lay. Both routes read the pixel already there, so the order of calls decides
 * what ends up on top. VerticalGradient and MirrorHorizontally set pixels directly instead, so a
 * gradient wipes out whatever was drawn before it.
 */
#include "Canvas.h"

#include "Geometry.h"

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
    // "Over" compositing with straight alpha: a half-transparent colour painted on a
    // transparent sheet keeps its own colour instead of darkening towards black.
    const sf::Color under = image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
    const float a = colour.a / 255.0f;
    // The pixel underneath counts only as far as the new colour lets it through. Alpha 128 over an
    // opaque pixel gives a = 0.502 and underA = 0.498, so a channel of 200 over 100 becomes 150.
    const float underA = under.a / 255.0f * (1.0f - a);
    const float outA = a + underA;
    // Both colours are fully transparent: there is nothing to mix, and mix would divide by zero.
    if (outA <= 0.0f)
    {
        return;
    }
    const auto mix = [a, underA, outA](sf::Uint8 over, sf::Uint8 base)
    { return static_cast<sf::Uint8>(std::lround((over * a + base * underA) / outA)); };
    image.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y),
                   sf::Color(mix(colour.r, under.r), mix(colour.g, under.g), mix(colour.b, under.b),
                             static_cast<sf::Uint8>(std::lround(outA * 255.0f))));
}

void Canvas::VerticalGradient(sf::Color top, sf::Color bottom)
{
    for (unsigned y = 0; y < Height(); ++y)
    {
        // The last row gets exactly `bottom`; a picture one row high takes `top`, avoiding a
        // division by zero.
        const float t =
            Height() > 1 ? static_cast<float>(y) / static_cast<float>(Height() - 1) : 0.0f;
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
    // The box is a pixel larger than the disc on each side, so the soft edge, which reaches half a
    // pixel past the radius, is not cut off.
    const int left = static_cast<int>(std::floor(cx - radius - 1));
    const int right = static_cast<int>(std::ceil(cx + radius + 1));
    const int top = static_cast<int>(std::floor(cy - radius - 1));
    const int bottom = static_cast<int>(std::ceil(cy + radius + 1));
    for (int y = top; y <= bottom; ++y)
    {
        for (int x = left; x <= right; ++x)
        {
            const float distance =
                std::hypot(Geometry::PixelCentre(x) - cx, Geometry::PixelCentre(y) - cy);
            // Coverage falls from 1 to 0 across the edge: with radius 3, a pixel centre 2.5 away
            // is fully covered, one 3 away is half covered and one 3.5 away is left out.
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
            const float t =
                1.0f -
                std::hypot(Geometry::PixelCentre(x) - cx, Geometry::PixelCentre(y) - cy) / radius;
            if (t > 0.0f)
            {
                sf::Color c = colour;
                // The squared falloff gathers the light in the middle: halfway out, only a quarter
                // of the alpha remains.
                c.a = static_cast<sf::Uint8>(std::lround(colour.a * t * t));
                Blend(x, y, c);
            }
        }
    }
}

void Canvas::Rectangle(int left, int top, int width, int height, sf::Color colour)
{
    // Painting goes through Blend, so a transparent colour erases nothing, parts outside the
    // picture are dropped, and a zero or negative size draws nothing.
    for (int y = top; y < top + height; ++y)
    {
        for (int x = left; x < left + width; ++x)
        {
            Blend(x, y, colour);
        }
    }
}

namespace
{
// The pixels of the two pictures of a tinted painting, and how much their samples disagree.
struct PixelPair
{
    Colour black;
    Colour white;
    float spread = 0.0f;
};

// Adds a sample to an alpha-weighted sum, and how far it strays from the first sample's colour
// to the spread.
void Accumulate(Colour& sum, const Colour& sample, const Colour& first, float& spread)
{
    // Weighting by alpha keeps the colour of a transparent sample from tinting the average or
    // counting as a difference.
    const Colour weighted{sample.r * sample.a, sample.g * sample.a, sample.b * sample.a, sample.a};
    const Colour firstWeighted{first.r * first.a, first.g * first.a, first.b * first.a, first.a};
    // The spread is the largest difference seen in a single channel. Average passes the same
    // variable for the black and the white picture, so an edge in either one raises it.
    spread = std::max({spread, std::abs(weighted.r - firstWeighted.r),
                       std::abs(weighted.g - firstWeighted.g),
                       std::abs(weighted.b - firstWeighted.b), std::abs(weighted.a - first.a)});
    sum = {sum.r + weighted.r, sum.g + weighted.g, sum.b + weighted.b, sum.a + weighted.a};
}

// Turns the weighted sum back into straight alpha: colour is divided by the summed alpha, alpha by
// the sample count. Two opaque red samples and two empty ones sum to r = 2, a = 2, giving pure red
// at alpha 0.5.
Colour Resolve(const Colour& sum, int samples)
{
    if (sum.a <= 0.0f)
    {
        return {};
    }
    return {sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a / static_cast<float>(samples)};
}

// The average of n×n samples spread evenly over the pixel at (x, y).
PixelPair Average(const Canvas::TintedShader& shader, int x, int y, int n)
{
    PixelPair pixel;
    Canvas::Tinted first;
    for (int row = 0; row < n; ++row)
    {
        for (int column = 0; column < n; ++column)
        {
            // Samples sit in the middle of their sub-squares: at 0.25 and 0.75 of the pixel for n
            // = 2, and at 1/6, 1/2 and 5/6 for n = 3.
            const Canvas::Tinted sample = shader(
                static_cast<float>(x) + (static_cast<float>(column) + 0.5f) / static_cast<float>(n),
                static_cast<float>(y) + (static_cast<float>(row) + 0.5f) / static_cast<float>(n));
            if (row == 0 && column == 0)
            {
                first = sample;
            }
            Accumulate(pixel.black, sample.black, first.black, pixel.spread);
            Accumulate(pixel.white, sample.white, first.white, pixel.spread);
        }
    }
    pixel.black = Resolve(pixel.black, n * n);
    pixel.white = Resolve(pixel.white, n * n);
    return pixel;
}

// The pixel in `colour`, between its black and white pictures; both have the same alpha.
Colour InColour(const PixelPair& pixel, sf::Color colour)
{
    // With 0.2 in black and 0.8 in white, a tint of 51 (a fifth) gives 0.2 + 0.6 * 0.2 = 0.32.
    const auto channel = [](float black, float white, sf::Uint8 tint)
    { return black + (white - black) * (tint / 255.0f); };
    return {channel(pixel.black.r, pixel.white.r, colour.r),
            channel(pixel.black.g, pixel.white.g, colour.g),
            channel(pixel.black.b, pixel.white.b, colour.b), pixel.black.a};
}
} // namespace

void Canvas::Lay(int x, int y, const Colour& colour)
{
    if (x < 0 || y < 0 || x >= static_cast<int>(Width()) || y >= static_cast<int>(Height()))
    {
        return;
    }
    const auto column = static_cast<unsigned>(x);
    const auto row = static_cast<unsigned>(y);
    image.setPixel(column, row, colour.Over(Colour::From(image.getPixel(column, row))).ToColor());
}

void Canvas::Paint(int left, int top, int width, int height, const Shader& shader)
{
    // With the black and white pictures equal, InColour returns the same colour for any tint, so
    // the white given here has no effect.
    PaintTinted({{*this, sf::Color::White}}, left, top, width, height,
                [&shader](float x, float y)
                {
                    const Colour colour = shader(x, y);
                    return Tinted{colour, colour};
                });
}

void Canvas::PaintTinted(const std::vector<Tinting>& canvases, int left, int top, int width,
                         int height, const TintedShader& shader)
{
    // Four samples suffice on smooth shading; pixels on an edge get nine.
    constexpr float Uneven = 0.06f;
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            // The shader gets coordinates within the area; left and top are added only when the
            // pixel is laid down.
            PixelPair pixel = Average(shader, x, y, 2);
            if (pixel.spread > Uneven)
            {
                // The nine samples replace the first four rather than adding to them, so an edge
                // pixel costs thirteen shader calls.
                pixel = Average(shader, x, y, 3);
            }
            if (pixel.black.a <= 0.0f)
            {
                continue;
            }
            for (const Tinting& tinting : canvases)
            {
                // Sampling is done once per pixel, and each further canvas adds only a tint and a
                // blend.
                tinting.canvas.Lay(left + x, top + y, InColour(pixel, tinting.colour));
            }
        }
    }
}

void Canvas::MirrorHorizontally(int left, int top, int width, int height)
{
    // Nothing here checks the range, so the area must lie inside the picture.
    for (int y = top; y < top + height; ++y)
    {
        // Each step swaps a pair of columns, so going past the middle would swap them back. With
        // an odd width the middle column stays put.
        for (int x = 0; x < width / 2; ++x)
        {
            const auto a = static_cast<unsigned>(left + x);
            const auto b = static_cast<unsigned>(left + width - 1 - x);
            const sf::Color kept = image.getPixel(a, static_cast<unsigned>(y));
            image.setPixel(a, static_cast<unsigned>(y),
                           image.getPixel(b, static_cast<unsigned>(y)));
            image.setPixel(b, static_cast<unsigned>(y), kept);
        }
    }
}
