#include "Core/SpriteBatch.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace
{
// A view unit of room around every sprite, so that two sprites counted apart never reach
// the same pixel, whatever the rounding on the way to the screen.
constexpr float Margin = 1.0f;

sf::FloatRect AreaOf(const sf::Vertex (&corners)[4])
{
    float left = corners[0].position.x;
    float right = left;
    float top = corners[0].position.y;
    float bottom = top;
    for (const sf::Vertex& corner : corners)
    {
        left = std::min(left, corner.position.x);
        right = std::max(right, corner.position.x);
        top = std::min(top, corner.position.y);
        bottom = std::max(bottom, corner.position.y);
    }
    return {left - Margin, top - Margin, right - left + 2.0f * Margin,
            bottom - top + 2.0f * Margin};
}

bool Meet(const sf::FloatRect& a, const sf::FloatRect& b)
{
    return a.left <= b.left + b.width && b.left <= a.left + a.width && a.top <= b.top + b.height &&
           b.top <= a.top + a.height;
}
} // namespace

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
    const sf::Texture* texture = sprite.getTexture();
    if (!texture)
    {
        return;
    }
    // The sprite's four corners exactly as the library makes and places them, as one strip.
    const sf::IntRect rect = sprite.getTextureRect();
    const float width = static_cast<float>(std::abs(rect.width));
    const float height = static_cast<float>(std::abs(rect.height));
    const float left = static_cast<float>(rect.left);
    const float right = left + static_cast<float>(rect.width);
    const float top = static_cast<float>(rect.top);
    const float bottom = top + static_cast<float>(rect.height);
    const sf::Transform& place = sprite.getTransform();
    const sf::Color color = sprite.getColor();
    const sf::Vertex corners[] = {
        {place.transformPoint(0.0f, 0.0f), color, {left, top}},
        {place.transformPoint(0.0f, height), color, {left, bottom}},
        {place.transformPoint(width, 0.0f), color, {right, top}},
        {place.transformPoint(width, height), color, {right, bottom}},
    };
    const sf::FloatRect area = AreaOf(corners);
    Run& run = RunFor(texture, area);
    // Two repeated corners join the strips through four empty triangles; every sprite's
    // first triangle keeps an even place in the strip, so its triangles are the same.
    if (!run.strip.empty())
    {
        const sf::Vertex last = run.strip.back();
        run.strip.push_back(last);
        run.strip.push_back(corners[0]);
    }
    run.strip.insert(run.strip.end(), std::begin(corners), std::end(corners));
    run.areas.push_back(area);
}

// The latest run of the texture, if no sprite of a later run lies on `area`; otherwise a
// new run after all others.
SpriteBatch::Run& SpriteBatch::RunFor(const sf::Texture* texture, const sf::FloatRect& area)
{
    for (std::size_t n = runsInUse; n-- > 0;)
    {
        Run& run = runs[n];
        if (run.texture == texture)
        {
            return run;
        }
        const auto covers = [&area](const sf::FloatRect& other) { return Meet(area, other); };
        if (std::any_of(run.areas.begin(), run.areas.end(), covers))
        {
            break;
        }
    }
    if (runsInUse == runs.size())
    {
        runs.emplace_back();
    }
    Run& run = runs[runsInUse++];
    run.texture = texture;
    return run;
}

void SpriteBatch::Flush()
{
    for (std::size_t n = 0; n < runsInUse; ++n)
    {
        Run& run = runs[n];
        if (target)
        {
            target->draw(run.strip.data(), run.strip.size(), sf::TriangleStrip,
                         sf::RenderStates(run.texture));
        }
        run.strip.clear();
        run.areas.clear();
        run.texture = nullptr;
    }
    runsInUse = 0;
}
