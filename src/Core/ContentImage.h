#pragma once

#include "Core/CollisionMask.h"
#include "Core/VisibleArea.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <memory>
#include <string>
#include <vector>

// A picture of the game's content: its collision mask, which collision maps are made from,
// its smoothed texture, which sprites draw, and where it is visible at all, which lets
// sprites leave out their clear margins. The mask is made when the picture loads.
// A picture loaded from a file keeps the file's compressed bytes instead of its colours
// and puts its texture on the graphics card only when something first asks for it: many
// pictures are masks that are never drawn, and a robot's sheet is only drawn when that
// robot plays. Its file is never read again. Until then the picture needs no OpenGL
// context at all: the library opens one for the first texture it makes.
class ContentImage
{
public:
    // Loads the picture from a file; false when it cannot be read or would not fit on the
    // graphics card.
    bool LoadFromFile(const std::string& path);
    // The same with the file read and its mask made already.
    bool LoadFromFileBytes(std::vector<char> bytes, CollisionMask bytesMask);
    // Made from pixels, which are not kept: the texture goes onto the graphics card at once.
    bool LoadFromImage(const sf::Image& pixels);
    // The same with its mask already made from `pixels`.
    bool LoadFromImage(const sf::Image& pixels, CollisionMask mask);
    // Known by its mask alone: frames and collision maps are cut from it, and its texture
    // stays empty, so it needs no graphics card.
    void LoadMask(CollisionMask pictureMask);

    const CollisionMask& Mask() const { return mask; }
    // The texture, put on the graphics card by the first call.
    const sf::Texture& Texture() const;
    // Where the picture is not clear; puts the texture on the card as Texture() does.
    const VisibleArea& Visible() const;
    sf::Vector2u Size() const { return mask.Size(); }

    // Whether the texture is on the graphics card now.
    bool HasTexture() const { return texture && texture->getNativeHandle() != 0; }
    // The whole of a file; false when it cannot be read or is empty.
    static bool ReadFile(const std::string& path, std::vector<char>& bytes);

    // Takes the texture off the graphics card when the picture can make it again (it came
    // from a file); the next call of Texture() makes it anew. Sprites still showing it
    // must not be drawn in between.
    void ReleaseTexture();

private:
    bool MakeTexture(const sf::Image& pixels) const;
    // The texture made from the file a band of rows at a time; false when the file is not
    // read that way.
    bool MakeTextureInBands() const;
    // The texture object, made empty if there was none.
    sf::Texture& TextureObject() const;
    // Takes whatever texture there is off the graphics card.
    void EmptyTexture();

    CollisionMask mask;
    std::vector<char> file;      // empty when the picture was made from pixels
    mutable VisibleArea visible; // made with the texture
    // Made by the first call of Texture(), and kept at one address from then on: sprites
    // point at it.
    mutable std::unique_ptr<sf::Texture> texture;
};
