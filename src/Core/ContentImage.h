#pragma once

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <string>

// A picture of the game's content: its pixels, which collision masks are made from,
// and its smoothed texture, which sprites draw.
class ContentImage
{
public:
    // Loads the picture from a file; false when it cannot be read or put on the
    // graphics card.
    bool LoadFromFile(const std::string& path);
    bool LoadFromImage(const sf::Image& image);

    const sf::Image& Pixels() const { return pixels; }
    const sf::Texture& Texture() const { return texture; }
    sf::Vector2u Size() const { return pixels.getSize(); }

private:
    bool MakeTexture();

    sf::Image pixels;
    sf::Texture texture;
};
