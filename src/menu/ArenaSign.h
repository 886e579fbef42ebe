#pragma once

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>
#include <vector>

class ArenaChoice;
class ContentManager;
class Player;

// The sign on the menu's yard floor that shows the next match's arena in small, with its
// name. Every robot that rolls onto it moves the choice on to the following arena, so a
// player with nothing but a mouse chooses where the match is played.
class ArenaSign
{
public:
    // `choice` and `content` are not owned; `font` (may be none) writes the name.
    ArenaSign(ArenaChoice& choice, const ContentManager& content, const sf::Font* font);

    // Robots that came onto the sign since the last update change the choice, once each.
    void Update(const std::vector<Player*>& robots);
    // Shows the choice as it is now.
    void ShowChoice();
    void Draw(sf::RenderTarget& target) const;
    const sf::Text& Caption() const { return caption; }

    // Where the sign lies in the yard, in view units: beyond the joining row, left of the
    // start box, away from where the bots play.
    static constexpr float Left = 420.0f;
    static constexpr float Top = 350.0f;
    static constexpr float Width = 240.0f; // an eighth of the arena
    static constexpr float Height = 135.0f;
    static bool Covers(sf::Vector2f point);

private:
    ArenaChoice& choice;
    const ContentManager& content;
    sf::RectangleShape frame;
    sf::Sprite picture;
    sf::Text caption;
    sf::Text howTo;                    // tells a player with only a mouse what the sign is for
    std::vector<const Player*> onSign; // the robots on it at the last update
};
