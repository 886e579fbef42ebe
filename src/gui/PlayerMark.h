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

// Who a robot is at a glance: its player's number in a badge of the player's own shape,
// in ink that reads on the player's colour; a bot's badge carries a small antenna. The
// robot and its health bar show the same mark. The shapes part the colours that look
// alike to players with red-green colour blindness.
class PlayerMark
{
public:
    enum class Shape
    {
        Circle,
        Square,
        Triangle,
        Diamond,
    };
    // A player's colour (that of its robot and bar) and the shape of its mark.
    struct Look
    {
        const char* name;
        sf::Color body;
        Shape shape;
    };
    static constexpr int PlayerCount = 8;

    // Player `playerNumber` (0 … 7; others wrap round).
    static const Look& LookOf(int playerNumber);
    // Black or white, whichever stands further from `body` in lightness.
    static sf::Color InkOn(sf::Color body);

    // `font` (not owned, may be none: then only the badge is drawn) must outlive the mark.
    PlayerMark(int playerNumber, bool bot, const sf::Font* font);

    // The badge `size` pixels across, centred on `centre`.
    void Draw(sf::RenderTarget& target, sf::Vector2f centre, float size);
    // The number it shows, counting players from 1.
    std::string Label() const { return std::to_string(number + 1); }
    bool Bot() const { return bot; }
    void SetBot(bool isBot) { bot = isBot; }
    int PlayerNumber() const { return number; }

private:
    void DrawBadge(sf::RenderTarget& target, sf::Vector2f centre, float size) const;
    void DrawAntenna(sf::RenderTarget& target, sf::Vector2f centre, float size) const;

    int number;
    bool bot;
    sf::Text label;
};
