#pragma once

#include <SFML/Graphics/Vertex.hpp>
#include <vector>

namespace sf
{
class RenderTarget;
class Sprite;
class Texture;
} // namespace sf

// Sprites drawn one after another from the same texture, handed to the graphics library in
// one call. Each call costs the software rasteriser far more than the corners of a sprite,
// and a crowded match draws a couple of hundred bullets. While a batch is open on a target,
// sprite animations drawing into that target join it; it keeps their order, and the pixels
// come out as if each had been drawn on its own. Whatever draws into the target directly
// meanwhile flushes the batch first.
class SpriteBatch
{
public:
    SpriteBatch() = default;
    SpriteBatch(const SpriteBatch&) = delete;
    SpriteBatch& operator=(const SpriteBatch&) = delete;
    ~SpriteBatch();

    // From now on sprite animations drawing into `target` join this batch (one batch is open
    // at a time).
    void Open(sf::RenderTarget& target);
    // Draws what is queued and stops collecting.
    void Close();

    // The open batch drawing into `target`, or none.
    static SpriteBatch* OpenFor(const sf::RenderTarget* target);

    // Queues the sprite after everything queued before; a sprite of another texture first
    // sends the queue on its way. A sprite without texture draws nothing.
    void Add(const sf::Sprite& sprite);
    // Draws what is queued, before something else draws into the target; stays open.
    void Flush();

private:
    sf::RenderTarget* target = nullptr;
    const sf::Texture* texture = nullptr;
    std::vector<sf::Vertex> strip; // kept from frame to frame, so it is allocated only once
    static SpriteBatch* open;
};
