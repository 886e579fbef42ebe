/*
 * Shows words that rise while a clock runs from 0 to their length: Update advances the clock, Draw
 * turns it into a height.
 */
#include "gui/PassingWords.h"

#include "gui/ReadableText.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <algorithm>

namespace
{
constexpr float Rise = 24.0f; // view units over the whole time
} // namespace

PassingWords::PassingWords(const sf::Font* font, const std::string& words, sf::Vector2f at,
                           float time, unsigned size, sf::Color fill)
    : place(at), colour(fill), length(time)
{
    if (font)
    {
        text.setFont(*font);
    }
    text.setString(words);
    text.setCharacterSize(size);
    text.setStyle(sf::Text::Bold);
}

void PassingWords::Update(float frameTime)
{
    if (frameTime > 0.0f)
    {
        // The cap at the length keeps the share in Draw from passing 1.
        shown = std::min(shown + frameTime, length);
    }
}

void PassingWords::Draw(sf::RenderTarget& target)
{
    if (Over() || !text.getFont())
    {
        return;
    }
    // At 500 of 2000 ms the share is 0.25, so the words stand 6 units above their place.
    const float share = length > 0.0f ? shown / length : 1.0f;
    text.setFillColor(colour);
    ReadableText::Outline(text);
    ReadableText::CentreOn(text, place - sf::Vector2f(0.0f, Rise * share));
    ReadableText::Draw(target, text);
}
