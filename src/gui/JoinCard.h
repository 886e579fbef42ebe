#pragma once

#include "gui/QrGrid.h"

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>
#include <string>
#include <vector>

namespace sf
{
class Font;
class RenderTarget;
} // namespace sf

// The card beside the menu's yard that tells the room how to join with a phone: the QR code
// of the page's address with the join code in it, the address in words large enough to read
// across the room, the join code itself and a line on what to do with them.
class JoinCard
{
public:
    // `font` (not owned, may be none: then only the frame and the QR code are drawn) must
    // outlive the card. `address` as a phone's browser takes it ("http://192.168.1.20:7777/"),
    // `joinCode` the four digits, `qr` the code of the address with the join code in it.
    JoinCard(const sf::Font* font, QrGrid qr, const std::string& address,
             const std::string& joinCode);

    void Draw(sf::RenderTarget& target) const;

    // The address as the card writes it, its lines put together again.
    std::string AddressShown() const;
    // "Code 1234".
    std::string CodeShown() const { return code.getString(); }
    const QrGrid& Qr() const { return qr; }

    // Where the card stands, in view units: in the margin right of the yard's fence and its
    // frame, clear of every robot, of the start box and of the lines under the yard.
    static const sf::FloatRect Place;
    // The room the QR code has on the card, its quiet zone included.
    static const sf::FloatRect QrPlace;

private:
    sf::Text Line(const std::string& words, unsigned largest, float top, sf::Color colour) const;
    float WriteAddress(const std::string& address, float top);
    void WriteHint(float top);

    const sf::Font* font;
    QrGrid qr;
    sf::RectangleShape frame;
    sf::Text heading;
    std::vector<sf::Text> addressLines;
    sf::Text code;
    std::vector<sf::Text> hintLines;
};
