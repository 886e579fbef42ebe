#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>
#include <functional>
#include <vector>

class Canvas;

// Antialiased shapes for the effects' frames, each given by its signed distance in pixels
// (negative inside), so that one fill and one glow serve every shape. Shapes are placed
// in frame coordinates; a frame's cell says where it lies in the sheet and clips the
// drawing, so nothing spills into the neighbouring frames.
class Shapes
{
public:
    using Distance = std::function<float(sf::Vector2f)>;

    static Distance Ellipse(sf::Vector2f centre, float radiusX, float radiusY);
    static Distance Capsule(sf::Vector2f from, sf::Vector2f to, float radius);
    static Distance Ring(sf::Vector2f centre, float radius, float halfWidth);
    static Distance RoundedBox(sf::FloatRect box, float cornerRadius);
    static Distance Polygon(std::vector<sf::Vector2f> corners);
    // Both shapes together.
    static Distance Either(Distance first, Distance second);
    // The part of the shape inside `area`.
    static Distance Within(Distance shape, Distance area);
    // The shape with the hole cut out of it.
    static Distance Without(Distance shape, Distance hole);

    // Fills the shape with a soft edge one pixel wide.
    static void Fill(Canvas& canvas, sf::IntRect cell, const Distance& shape, sf::Color colour);
    // Light over the shape that fades out `reach` pixels beyond its edge.
    static void Glow(Canvas& canvas, sf::IntRect cell, const Distance& shape, float reach,
                     sf::Color colour);
    // The colour `amount` of the way from `from` to `to` (alpha included).
    static sf::Color Mix(sf::Color from, sf::Color to, float amount);
    // The colour with its alpha scaled by `amount`.
    static sf::Color Faded(sf::Color colour, float amount);
};
