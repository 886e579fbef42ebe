#pragma once

#include <SFML/Graphics/Image.hpp>
#include <string>

// A picture drawn pixel by pixel, with alpha blending, for the generated content.
class Canvas
{
public:
    Canvas(unsigned width, unsigned height, sf::Color fill = sf::Color::Transparent);

    // Blends `colour` over the pixel; points outside the picture are ignored.
    void Blend(int x, int y, sf::Color colour);
    // Lays `colour` over the pixel the way a sprite is drawn, so soft edges over the
    // transparent parts of a sprite sheet keep their colour instead of darkening.
    void Paint(int x, int y, sf::Color colour);
    // A vertical gradient over the whole picture.
    void VerticalGradient(sf::Color top, sf::Color bottom);
    // A filled disc with a soft edge one pixel wide.
    void Disc(float cx, float cy, float radius, sf::Color colour);
    // A glow: colour fading from the centre out to `radius`.
    void Glow(float cx, float cy, float radius, sf::Color colour);
    void Rectangle(int left, int top, int width, int height, sf::Color colour);

    bool Save(const std::string& path) const { return image.saveToFile(path); }
    const sf::Image& Image() const { return image; }
    unsigned Width() const { return image.getSize().x; }
    unsigned Height() const { return image.getSize().y; }

private:
    sf::Image image;
};
