/*
 * Lays out the fixed words once, in the constructor, and dims the view on each Draw before writing
 * over it. A count of zero or less brings the paused message, a positive one the countdown. The
 * digit alone changes between draws, so it is set and centred there.
 */
#include "gui/PauseScreen.h"

#include "gui/ReadableText.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <string>

namespace
{
const sf::Vector2f Middle(960.0f, 540.0f);
const sf::Color Dimmed(0, 0, 0, 150);
const sf::Color WordsColour(240, 240, 250);
const sf::Color Digit(255, 204, 40);
} // namespace

PauseScreen::PauseScreen(const sf::Font* font) : dim(sf::Vector2f(1920.0f, 1080.0f))
{
    dim.setFillColor(Dimmed);
    // The dash in Words is three bytes of UTF-8, which must be decoded together to give one
    // character.
    message.setString(sf::String::fromUtf8(Words, Words + std::char_traits<char>::length(Words)));
    getReady.setString(CountdownWords);
    for (sf::Text* text : {&message, &digit, &getReady})
    {
        if (font)
        {
            text->setFont(*font);
        }
        text->setFillColor(WordsColour);
    }
    message.setCharacterSize(64);
    getReady.setCharacterSize(56);
    digit.setCharacterSize(200);
    digit.setFillColor(Digit);
    for (sf::Text* text : {&message, &digit, &getReady})
    {
        ReadableText::Outline(*text);
    }
    // Font, string and size are set by now, since a text's width and centre depend on them.
    ReadableText::FitWidth(message, 1800.0f);
    ReadableText::CentreOn(message, Middle);
    ReadableText::CentreOn(getReady, Middle + sf::Vector2f(0.0f, -150.0f));
}

void PauseScreen::Draw(sf::RenderTarget& target, int secondsLeft)
{
    target.draw(dim);
    if (secondsLeft <= 0)
    {
        ReadableText::Draw(target, message);
        return;
    }
    digit.setString(std::to_string(secondsLeft));
    ReadableText::CentreOn(digit, Middle + sf::Vector2f(0.0f, 40.0f));
    ReadableText::Draw(target, getReady);
    ReadableText::Draw(target, digit);
}
