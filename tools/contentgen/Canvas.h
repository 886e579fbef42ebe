#pragma once

#include "Colour.h"

#include <SFML/Graphics/Image.hpp>
#include <functional>
#include <string>
#include <vector>

// A picture drawn pixel by pixel, with alpha blending, for the generated content.
class Canvas
{
public:
    // The colour of a picture at a point, in pixels from the painted area's top left.
    using Shader = std::function<Colour(float x, float y)>;
    // A picture that depends on one colour, drawn in black and in white: a robot in its
    // player's colour. As the shading is linear in that colour, these two give it in any colour.
    struct Tinted
    {
        Colour black;
        Colour white;
    };
    using TintedShader = std::function<Tinted(float x, float y)>;
    // A canvas to paint a tinted picture into, and its colour there.
    struct Tinting
    {
        Canvas& canvas;
        sf::Color colour;
    };

    Canvas(unsigned width, unsigned height, sf::Color fill = sf::Color::Transparent);

    // Blends `colour` over the pixel; points outside the picture are ignored.
    void Blend(int x, int y, sf::Color colour);
    // A vertical gradient over the whole picture.
    void VerticalGradient(sf::Color top, sf::Color bottom);
    // A filled disc with a soft edge one pixel wide.
    void Disc(float cx, float cy, float radius, sf::Color colour);
    // A glow: colour fading from the centre out to `radius`.
    void Glow(float cx, float cy, float radius, sf::Color colour);
    void Rectangle(int left, int top, int width, int height, sf::Color colour);
    // Lays what `shader` draws over the area, several samples per pixel so that edges and
    // fine markings come out smooth.
    void Paint(int left, int top, int width, int height, const Shader& shader);
    // Paints the same area of every canvas, each in its own colour, for the cost of painting
    // two.
    static void PaintTinted(const std::vector<Tinting>& canvases, int left, int top, int width,
                            int height, const TintedShader& shader);

    // Mirrors the area left to right.
    void MirrorHorizontally(int left, int top, int width, int height);

    bool Save(const std::string& path) const { return image.saveToFile(path); }
    const sf::Image& Image() const { return image; }
    unsigned Width() const { return image.getSize().x; }
    unsigned Height() const { return image.getSize().y; }

private:
    // Lays `colour` over the pixel, weighing the colour underneath by its alpha, so that soft
    // edges over transparent pixels keep their colour.
    void Lay(int x, int y, const Colour& colour);

    sf::Image image;
};
