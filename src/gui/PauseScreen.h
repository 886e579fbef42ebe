#pragma once

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>

namespace sf
{
class Font;
class RenderTarget;
} // namespace sf

// What a paused match shows over the arena: the whole view dimmed, and either how to go
// on and how to quit, or the seconds left before the match goes on.
class PauseScreen
{
public:
    // A missing font dims the arena without words.
    explicit PauseScreen(const sf::Font* font);

    // `secondsLeft`: 0 while paused, else the countdown to going on.
    void Draw(sf::RenderTarget& target, int secondsLeft);

    static constexpr const char* Words = "Paused \xE2\x80\x94 P to go on, Escape to quit";
    static constexpr const char* CountdownWords = "Get ready!";

private:
    sf::RectangleShape dim;
    sf::Text message;
    sf::Text digit;
    sf::Text getReady;
};
