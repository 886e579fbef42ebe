#pragma once

#include <SFML/Graphics/ConvexShape.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/System/Vector2.hpp>
#include <string>

namespace sf
{
class Font;
class RenderTarget;
} // namespace sf

// A gold star with a number beside it: the wins of a robot's controller, drawn over the
// robot in the start menu. Large enough to read on a small window.
class WinsBadge
{
public:
    // A missing font draws the star alone.
    explicit WinsBadge(const sf::Font* font);

    // "3", or "3/5" in a series of five: what the badge says.
    static std::string Words(int wins, int firstTo);
    // Draws the badge with its middle `above` units over `robot`.
    void Draw(sf::RenderTarget& target, sf::Vector2f robot, const std::string& words);

    static constexpr float Above = 66.0f;
    static constexpr float StarRadius = 20.0f;
    static constexpr unsigned int Size = 40;

private:
    sf::ConvexShape star;
    sf::Text number;
    bool hasFont;
};
