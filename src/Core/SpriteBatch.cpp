#include "Core/SpriteBatch.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <cstdlib>

SpriteBatch* SpriteBatch::open = nullptr;

SpriteBatch::~SpriteBatch()
{
    Close();
}

void SpriteBatch::Open(sf::RenderTarget& drawnInto)
{
    if (open)
    {
        open->Close();
    }
    target = &drawnInto;
    open = this;
}

void SpriteBatch::Close()
{
    Flush();
    target = nullptr;
    if (open == this)
    {
        open = nullptr;
    }
}

SpriteBatch* SpriteBatch::OpenFor(const sf::RenderTarget* drawnInto)
{
    return open && drawnInto && open->target == drawnInto ? open : nullptr;
}

void SpriteBatch::Add(const sf::Sprite& sprite)
{
    const sf::Texture* spriteTexture = sprite.getTexture();
    if (!spriteTexture)
    {
        return;
    }
    if (spriteTexture != texture)
    {
        Flush();
        texture = spriteTexture;
    }
    // The sprite's four corners exactly as the library makes and places them, as one strip.
    const sf::IntRect rect = sprite.getTextureRect();
    const float width = static_cast<float>(std::abs(rect.width));
    const float height = static_cast<float>(std::abs(rect.height));
    const float left = static_cast<float>(rect.left);
    const float right = left + rect.width;
    const float top = static_cast<float>(rect.top);
    const float bottom = top + rect.height;
    const sf::Transform& place = sprite.getTransform();
    const sf::Color color = sprite.getColor();
    const sf::Vertex corners[] = {
        {place.transformPoint(0.0f, 0.0f), color, {left, top}},
        {place.transformPoint(0.0f, height), color, {left, bottom}},
        {place.transformPoint(width, 0.0f), color, {right, top}},
        {place.transformPoint(width, height), color, {right, bottom}},
    };
    // Two repeated corners join the strips through four empty triangles; every sprite's
    // first triangle keeps an even place in the strip, so its triangles are the same.
    if (!strip.empty())
    {
        const sf::Vertex last = strip.back();
        strip.push_back(last);
        strip.push_back(corners[0]);
    }
    strip.insert(strip.end(), std::begin(corners), std::end(corners));
}

void SpriteBatch::Flush()
{
    if (target && !strip.empty())
    {
        target->draw(strip.data(), strip.size(), sf::TriangleStrip, sf::RenderStates(texture));
    }
    strip.clear();
    texture = nullptr;
}
