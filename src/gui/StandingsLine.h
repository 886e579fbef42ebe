#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/System/Vector2.hpp>
#include <string>
#include <vector>

namespace sf
{
class Font;
class RenderTarget;
} // namespace sf

// One line of scores under a match's victory: every robot of the match with its wins, each
// in its own colour, side by side and centred, shrunk to fit the screen.
class StandingsLine
{
public:
    struct Entry
    {
        std::string words; // "Green 3"
        sf::Color colour;
    };

    // A missing font gives a line that draws nothing.
    StandingsLine(const sf::Font* font, sf::Vector2f place);

    void Show(const std::vector<Entry>& entries);
    // The entries' words, one after the other.
    const std::vector<std::string>& Words() const { return words; }
    void Draw(sf::RenderTarget& target) const;

    static constexpr unsigned int Size = 52;
    static constexpr float Gap = 48.0f;      // between two entries
    static constexpr float Widest = 1800.0f; // the whole line at most

private:
    const sf::Font* font;
    sf::Vector2f place; // the middle of the line's top
    std::vector<std::string> words;
    std::vector<sf::Text> texts;
};
