/*
 * Describes shapes as functions giving the signed distance from a point to an outline, negative
 * inside and positive outside, and paints them onto a Canvas. The basic shapes can be nested
 * through Either, Within and Without, since these take and return the same kind of function. Fill
 * and Glow evaluate the result at each pixel centre of a cell and turn the distance into alpha.
 * Points are measured from the cell's corner, so one shape can be painted in different cells.
 */
#include "Shapes.h"

#include "Canvas.h"
#include "Geometry.h"

#include <algorithm>
#include <cmath>

namespace
{
float Length(sf::Vector2f v)
{
    return std::hypot(v.x, v.y);
}

float Dot(sf::Vector2f a, sf::Vector2f b)
{
    return a.x * b.x + a.y * b.y;
}

// Clamping comes before the cast, so a value such as 260 becomes 255 instead of wrapping round.
sf::Uint8 Channel(float value)
{
    return static_cast<sf::Uint8>(std::lround(std::clamp(value, 0.0f, 255.0f)));
}

// Calls `paint` with every pixel of the cell and its centre in frame coordinates.
template <typename Paint> void EachPixel(sf::IntRect cell, Paint paint)
{
    for (int y = 0; y < cell.height; ++y)
    {
        for (int x = 0; x < cell.width; ++x)
        {
            paint(cell.left + x, cell.top + y,
                  sf::Vector2f(Geometry::PixelCentre(x), Geometry::PixelCentre(y)));
        }
    }
}
} // namespace

// Both radii must be above zero, as they divide.
Shapes::Distance Shapes::Ellipse(sf::Vector2f centre, float radiusX, float radiusY)
{
    // A close estimate of the distance that stays smooth for thin ellipses too.
    return [=](sf::Vector2f p)
    {
        const sf::Vector2f d = p - centre;
        const float k0 = Length({d.x / radiusX, d.y / radiusY});
        const float k1 = Length({d.x / (radiusX * radiusX), d.y / (radiusY * radiusY)});
        // k0 is 1 on the outline, and dividing by k1 turns the excess into pixels. With radii 10
        // and 5, a point 12 to the right gives 1.2 * 0.2 / 0.12 = 2. At the centre k1 is 0, so the
        // shorter radius stands in.
        return k1 > 0.0f ? k0 * (k0 - 1.0f) / k1 : -std::min(radiusX, radiusY);
    };
}

Shapes::Distance Shapes::Capsule(sf::Vector2f from, sf::Vector2f to, float radius)
{
    return [=](sf::Vector2f p)
    {
        const sf::Vector2f along = to - from;
        const float squared = Dot(along, along);
        // The nearest point of the segment, as a fraction held between its ends, which rounds them
        // off. Equal ends would divide by zero, so they use 0 and give a plain disc.
        const float t =
            squared > 0.0f ? std::clamp(Dot(p - from, along) / squared, 0.0f, 1.0f) : 0.0f;
        return Length(p - from - along * t) - radius;
    };
}

// `halfWidth` reaches to both sides of `radius`, so the band is twice that thick.
Shapes::Distance Shapes::Ring(sf::Vector2f centre, float radius, float halfWidth)
{
    return [=](sf::Vector2f p) { return std::abs(Length(p - centre) - radius) - halfWidth; };
}

Shapes::Distance Shapes::RoundedBox(sf::FloatRect box, float cornerRadius)
{
    const sf::Vector2f centre(box.left + box.width / 2.0f, box.top + box.height / 2.0f);
    // The box is shrunk by the corner radius and grown back by it at the end, which rounds the
    // corners. The radius must therefore not exceed half the shorter side.
    const sf::Vector2f half(box.width / 2.0f - cornerRadius, box.height / 2.0f - cornerRadius);
    return [=](sf::Vector2f p)
    {
        const sf::Vector2f q(std::abs(p.x - centre.x) - half.x, std::abs(p.y - centre.y) - half.y);
        const float outside = Length({std::max(q.x, 0.0f), std::max(q.y, 0.0f)});
        // The second term counts only inside the shrunk box, where `outside` is 0. For a 20 by 10
        // box with radius 2, the centre gives -3 - 2 = -5, the distance to the nearest side.
        return outside + std::min(std::max(q.x, q.y), 0.0f) - cornerRadius;
    };
}

// The outline closes itself from the last corner to the first. Neighbouring corners must differ,
// so the first must not be repeated at the end: an edge of no length would divide by zero.
Shapes::Distance Shapes::Polygon(std::vector<sf::Vector2f> corners)
{
    return [corners = std::move(corners)](sf::Vector2f p)
    {
        float nearest = 1e9f;
        bool inside = false;
        for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++)
        {
            const sf::Vector2f a = corners[j];
            const sf::Vector2f edge = corners[i] - a;
            const float t = std::clamp(Dot(p - a, edge) / Dot(edge, edge), 0.0f, 1.0f);
            nearest = std::min(nearest, Length(p - a - edge * t));
            // Even-odd crossings of a ray towards +x.
            if ((a.y > p.y) != (corners[i].y > p.y) &&
                p.x < a.x + (p.y - a.y) / (corners[i].y - a.y) * edge.x)
            {
                // An odd number of crossings means inside. The slope's division is only reached
                // when the edge's ends lie on different sides of p.y, so level edges never get
                // there.
                inside = !inside;
            }
        }
        return inside ? -nearest : nearest;
    };
}

Shapes::Distance Shapes::Either(Distance first, Distance second)
{
    return [first = std::move(first), second = std::move(second)](sf::Vector2f p)
    { return std::min(first(p), second(p)); };
}

Shapes::Distance Shapes::Within(Distance shape, Distance area)
{
    return [shape = std::move(shape), area = std::move(area)](sf::Vector2f p)
    { return std::max(shape(p), area(p)); };
}

Shapes::Distance Shapes::Without(Distance shape, Distance hole)
{
    // Negating turns the hole inside out. A point 3 deep in the shape and 1 deep in the hole gives
    // max(-3, 1) = 1, which is outside.
    return [shape = std::move(shape), hole = std::move(hole)](sf::Vector2f p)
    { return std::max(shape(p), -hole(p)); };
}

void Shapes::Fill(Canvas& canvas, sf::IntRect cell, const Distance& shape, sf::Color colour)
{
    EachPixel(cell,
              [&](int x, int y, sf::Vector2f p)
              {
                  // Smooths the outline over one pixel: a centre on the outline gets half cover,
                  // one 0.5 inside full cover, and one 0.5 outside none.
                  const float cover = std::clamp(0.5f - shape(p), 0.0f, 1.0f);
                  if (cover > 0.0f)
                  {
                      canvas.Blend(x, y, Faded(colour, cover));
                  }
              });
}

void Shapes::Glow(Canvas& canvas, sf::IntRect cell, const Distance& shape, float reach,
                  sf::Color colour)
{
    EachPixel(cell,
              [&](int x, int y, sf::Vector2f p)
              {
                  // Inside the shape the distance counts as 0, so it gets the full colour.
                  // Squaring makes the glow fall off quickly: halfway through `reach` it is down
                  // to a quarter. `reach` must be above zero.
                  const float t = 1.0f - std::max(shape(p), 0.0f) / reach;
                  if (t > 0.0f)
                  {
                      canvas.Blend(x, y, Faded(colour, t * t));
                  }
              });
}

sf::Color Shapes::Mix(sf::Color from, sf::Color to, float amount)
{
    // The subtraction is done in int, so fading down works too: 200 to 100 by 0.25 gives 175.
    const auto lerp = [amount](sf::Uint8 a, sf::Uint8 b) { return Channel(a + (b - a) * amount); };
    return sf::Color(lerp(from.r, to.r), lerp(from.g, to.g), lerp(from.b, to.b),
                     lerp(from.a, to.a));
}

sf::Color Shapes::Faded(sf::Color colour, float amount)
{
    colour.a = Channel(colour.a * amount);
    return colour;
}
