#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/System/Vector2.hpp>
#include <string>

namespace sf
{
class Font;
class RenderTarget;
} // namespace sf

// A few words shown for a moment: they stand centred on their place and rise a little,
// so that a player notices them without their staying in the way.
class PassingWords
{
public:
    // `font` (not owned, may be none: then nothing is drawn) must outlive the words.
    PassingWords(const sf::Font* font, const std::string& words, sf::Vector2f place, float length,
                 unsigned size = 36, sf::Color colour = sf::Color::White);

    void Update(float frameTime);
    void Draw(sf::RenderTarget& target);
    bool Over() const { return shown >= length; }
    std::string Words() const { return text.getString().toAnsiString(); }

private:
    sf::Text text;
    sf::Vector2f place;
    sf::Color colour;
    float length; // milliseconds
    float shown = 0.0f;
};
