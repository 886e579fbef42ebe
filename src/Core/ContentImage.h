#pragma once

#include "Core/CollisionMask.h"
#include "Core/VisibleArea.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <string>

// A picture of the game's content: its smoothed texture, which sprites draw, its collision
// mask, which collision maps are made from, and where it is visible at all, which lets
// sprites leave out their clear margins. All are made once, when the picture loads; the picture's
// colours are not kept beside the texture (that would double the memory it takes), and its file is
// never read again.
class ContentImage
{
public:
    // Loads the picture from a file; false when it cannot be read or put on the
    // graphics card.
    bool LoadFromFile(const std::string& path);
    // The same with the picture already decoded.
    bool LoadFromImage(const sf::Image& pixels);
    // The same with its mask already made from `pixels`.
    bool LoadFromImage(const sf::Image& pixels, CollisionMask mask);

    const CollisionMask& Mask() const { return mask; }
    const sf::Texture& Texture() const { return texture; }
    const VisibleArea& Visible() const { return visible; }
    sf::Vector2u Size() const { return mask.Size(); }

private:
    CollisionMask mask;
    VisibleArea visible;
    sf::Texture texture;
};
