#pragma once

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <cstddef>
#include <vector>

namespace sf
{
class RenderTarget;
class Sprite;
class Texture;
} // namespace sf

// Sprites of the same texture, handed to the graphics library in one call. Each call, and
// above all each change of texture, costs the software rasteriser far more than the
// corners of a sprite, and a crowded match draws a couple of hundred sprites of a dozen
// textures. While a batch is open on a target, sprite animations drawing into that target
// join it. A sprite joins the latest run of its texture unless a sprite queued after that
// run lies on it; sprites that share no pixel can be drawn in either order, so the
// pixels come out as if each had been drawn on its own, in turn. Whatever draws into the
// target directly meanwhile flushes the batch first.
class SpriteBatch
{
public:
    SpriteBatch() = default;
    SpriteBatch(const SpriteBatch&) = delete;
    SpriteBatch& operator=(const SpriteBatch&) = delete;
    ~SpriteBatch();

    // From now on sprite animations drawing into `target` join this batch (one batch is open
    // at a time). The target's view must stay as it is until the batch is flushed.
    void Open(sf::RenderTarget& target);
    // Draws what is queued and stops collecting.
    void Close();

    // The open batch drawing into `target`, or none.
    static SpriteBatch* OpenFor(const sf::RenderTarget* target);

    // Queues the sprite above everything queued before that it lies on. A sprite without
    // texture draws nothing.
    void Add(const sf::Sprite& sprite);
    // Draws what is queued, before something else draws into the target; stays open.
    void Flush();

private:
    // Sprites of one texture, drawn in one call, and where each of them lies.
    struct Run
    {
        const sf::Texture* texture = nullptr;
        std::vector<sf::Vertex> strip;
        std::vector<sf::FloatRect> areas;
    };

    Run& RunFor(const sf::Texture* texture, const sf::FloatRect& area);

    sf::RenderTarget* target = nullptr;
    std::vector<Run> runs; // kept from frame to frame, so they are allocated only once
    std::size_t runsInUse = 0;
    static SpriteBatch* open;
};
