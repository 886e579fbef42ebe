#pragma once

#include "gui/JoinCard.h"
#include "menu/MenuPhones.h"

#include <SFML/Graphics/Color.hpp>
#include <memory>
#include <ostream>
#include <string>

class InputManager;

namespace sf
{
class Font;
class RenderTarget;
} // namespace sf

// The phone room in the start menu: the key that opens and closes it, the join card beside
// the yard while it is open, and the colour of its robot on a phone while the robot is in
// the yard.
class PhoneCorner
{
public:
    // `font` (not owned, may be none) writes the card and must outlive the corner.
    PhoneCorner(MenuPhones phones, const sf::Font* font);

    // Opens the room with a new join code and says on `out` where to join
    // ("Phones: join at <address>"), or why it cannot open; true when it opened.
    static bool Open(PhoneRoom& room, std::ostream& out);

    // Opens the room when it is closed, closes it when open; returns why it could not open,
    // or empty.
    std::string Toggle(std::ostream& out);
    bool IsOpen() const;
    // The card on screen; none while the room is closed.
    const JoinCard* Card() const { return card.get(); }
    void Draw(sf::RenderTarget& target) const;

    // Controller `controller` brought robot `playerNumber` into the yard, or its robot left:
    // when the controller is a phone, the phone shows the robot's colour, or none.
    void RobotJoined(const InputManager& input, int controller, int playerNumber);
    void RobotLeft(const InputManager& input, int controller);
    // Nobody is in a fresh yard: no phone shows a colour.
    void NoRobots(const InputManager& input);

    // A colour as a phone's page takes it: "#rrggbb".
    static std::string ColourName(sf::Color colour);

private:
    void ShowCard();
    // The phone source's device of a controller; -1 when it is no phone.
    int PhoneOf(const InputManager& input, int controller) const;

    MenuPhones phones;
    const sf::Font* font;
    std::unique_ptr<JoinCard> card; // while the room is open
};
