#pragma once

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <memory>
#include <string>

// A picture of the game's content: its smoothed texture, which sprites draw, and its
// pixels, which collision masks are made from. Most pictures are only ever drawn, so
// the pixels of a picture loaded from a file are read back from it when first asked for
// instead of being kept beside the texture, which would double the memory it takes.
class ContentImage
{
public:
    // Loads the picture from a file; false when it cannot be read or put on the
    // graphics card.
    bool LoadFromFile(const std::string& path);
    // The same with the file's picture already decoded.
    bool LoadFromDecoded(const sf::Image& decoded, const std::string& path);
    bool LoadFromImage(const sf::Image& image);

    // Always the picture's size; a file that no longer reads as the same picture gives
    // white pixels (no collision).
    const sf::Image& Pixels() const;
    const sf::Texture& Texture() const { return texture; }
    sf::Vector2u Size() const { return size; }

private:
    bool MakeTexture(const sf::Image& image);

    std::string path; // the file the pixels come from, when they are not kept
    sf::Vector2u size;
    mutable std::unique_ptr<sf::Image> pixels; // made once; masks keep pointing at it
    sf::Texture texture;
};
