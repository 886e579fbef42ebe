/*
 * Picks outline colours by the brightness of the fill, fits and centres texts, and draws them in
 * three layers. Outline comes first: it sets the colour from which Draw picks the rim, and SFML
 * counts its thickness in the bounds that the fitting and centring measure.
 */
#include "gui/ReadableText.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Text.hpp>
#include <cmath>

namespace
{
const sf::Color Dark(14, 16, 26);
const sf::Color Light(250, 250, 252);
const sf::Color Shadow(0, 0, 0, 100);
// Fills darker than this (relative luminance) would vanish with a dark outline on dark
// floors: they get the light one.
constexpr float DarkFill = 0.1f;
// Outline, rim and shadow in proportion to the character size.
constexpr float OutlinePerSize = 0.06f;
constexpr float RimPerSize = 0.025f;
constexpr float ShadowPerSize = 0.05f;

float Linear(sf::Uint8 channel)
{
    const float c = static_cast<float>(channel) / 255.0f;
    // Undoes the sRGB curve, since luminance is a weighted sum of linear light and not of stored
    // channel values.
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float Luminance(sf::Color colour)
{
    return 0.2126f * Linear(colour.r) + 0.7152f * Linear(colour.g) + 0.0722f * Linear(colour.b);
}

// The text's whole shape, outline included, in one colour and grown by `growth`.
sf::Text Silhouette(const sf::Text& text, sf::Color colour, float growth)
{
    sf::Text shape(text);
    shape.setFillColor(colour);
    shape.setOutlineColor(colour);
    shape.setOutlineThickness(text.getOutlineThickness() + growth);
    return shape;
}
} // namespace

namespace ReadableText
{
sf::Color OutlineFor(sf::Color fill)
{
    // Pure blue has luminance 0.0722 and gets the light outline; pure red, at 0.2126, gets the
    // dark one.
    return Luminance(fill) < DarkFill ? Light : Dark;
}

void Outline(sf::Text& text)
{
    text.setOutlineColor(OutlineFor(text.getFillColor()));
    text.setOutlineThickness(static_cast<float>(text.getCharacterSize()) * OutlinePerSize);
}

void FitWidth(sf::Text& text, float widest)
{
    const float width = text.getLocalBounds().width;
    // Local bounds leave the scale out, so repeated calls do not shrink the text further. At 300
    // wide with `widest` 200 the scale is 2/3.
    const float scale = width > widest ? widest / width : 1.0f;
    text.setScale(scale, scale);
}

void CentreAcross(sf::Text& text, sf::Vector2f at)
{
    const sf::FloatRect glyphs = text.getLocalBounds();
    // The glyphs may start off zero, so `left` is part of the middle.
    text.setOrigin(glyphs.left + glyphs.width * 0.5f, 0.0f);
    text.setPosition(at);
}

void CentreOn(sf::Text& text, sf::Vector2f point)
{
    const sf::FloatRect glyphs = text.getLocalBounds();
    text.setOrigin(glyphs.left + glyphs.width * 0.5f, glyphs.top + glyphs.height * 0.5f);
    text.setPosition(point);
}

void Draw(sf::RenderTarget& target, const sf::Text& text)
{
    const float size = static_cast<float>(text.getCharacterSize());
    const float rim = size * RimPerSize;
    sf::Text shadow = Silhouette(text, Shadow, rim);
    // The offset follows the text's scale, as an origin or a position would not: size 40 at scale
    // 0.5 moves the shadow by 1 pixel, not 2.
    shadow.move(text.getScale() * (size * ShadowPerSize));
    target.draw(shadow);
    target.draw(Silhouette(text, text.getOutlineColor() == Dark ? Light : Dark, rim));
    target.draw(text);
}
} // namespace ReadableText
