/*
 * Lays out one coloured text per entry in a centred row. Show does all the measuring and placing,
 * so Draw only paints the stored texts. The words are kept even without a font.
 */
#include "gui/StandingsLine.h"

#include "gui/ReadableText.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTarget.hpp>

StandingsLine::StandingsLine(const sf::Font* lineFont, sf::Vector2f middle)
    : font(lineFont), place(middle)
{
}

void StandingsLine::Show(const std::vector<Entry>& entries)
{
    texts.clear();
    words.clear();
    for (const Entry& entry : entries)
    {
        words.push_back(entry.words);
    }
    if (!font)
    {
        return;
    }
    float width = 0.0f;
    for (const Entry& entry : entries)
    {
        sf::Text text(entry.words, *font, Size);
        text.setFillColor(entry.colour);
        ReadableText::Outline(text);
        // Measured after outlining, because the bounds include the outline; the first text adds no
        // gap.
        width += text.getLocalBounds().width + (texts.empty() ? 0.0f : Gap);
        texts.push_back(text);
    }
    // A row 2400 wide is scaled by 0.75 to 1800 and starts 900 left of the middle. The gaps shrink
    // with it.
    const float scale = width > Widest ? Widest / width : 1.0f;
    float left = place.x - width * scale * 0.5f;
    for (sf::Text& text : texts)
    {
        const sf::FloatRect glyphs = text.getLocalBounds();
        // Puts the origin on the first glyph's left edge, so that the position set below is where
        // the ink starts.
        text.setOrigin(glyphs.left, 0.0f);
        text.setScale(scale, scale);
        text.setPosition(left, place.y);
        left += (glyphs.width + Gap) * scale;
    }
}

void StandingsLine::Draw(sf::RenderTarget& target) const
{
    for (const sf::Text& text : texts)
    {
        ReadableText::Draw(target, text);
    }
}
