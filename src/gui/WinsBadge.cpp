/*
 * Builds a star once and draws it with a number to its right, the two centred as a pair over a
 * point. The constructor sets the shape and colours; Draw sets the text anew each time, since the
 * pair's width depends on it.
 */
#include "gui/WinsBadge.h"

#include "gui/ReadableText.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <cmath>

namespace
{
const sf::Color Gold(255, 204, 40);
const sf::Color StarEdge(90, 60, 0);
constexpr std::size_t StarPoints = 10; // five tips, five dips
constexpr float DipShare = 0.45f;      // how far in the dips lie
constexpr float Pi = 3.1415926f;
} // namespace

WinsBadge::WinsBadge(const sf::Font* font) : star(StarPoints), hasFont(font != nullptr)
{
    for (std::size_t point = 0; point < StarPoints; ++point)
    {
        // Even points are tips at radius 20, odd ones dips at 20 * 0.45 = 9.
        const float reach = point % 2 == 0 ? StarRadius : StarRadius * DipShare;
        // Starts at minus 90 degrees, which is straight up as y grows downwards, and goes round in
        // steps of 36 degrees.
        const float angle = -Pi * 0.5f + static_cast<float>(point) * Pi / 5.0f;
        star.setPoint(point, sf::Vector2f(std::cos(angle), std::sin(angle)) * reach);
    }
    star.setFillColor(Gold);
    star.setOutlineColor(StarEdge);
    star.setOutlineThickness(2.5f);
    if (font)
    {
        number.setFont(*font);
    }
    number.setCharacterSize(Size);
    number.setFillColor(sf::Color::White);
}

std::string WinsBadge::Words(int wins, int firstTo)
{
    const std::string count = std::to_string(wins);
    // Words(3, 5) gives "3/5"; with firstTo at 0 or below only the count is shown.
    return firstTo > 0 ? count + "/" + std::to_string(firstTo) : count;
}

void WinsBadge::Draw(sf::RenderTarget& target, sf::Vector2f robot, const std::string& words)
{
    number.setString(words);
    ReadableText::Outline(number);
    const float numberWidth = hasFont ? number.getLocalBounds().width : 0.0f;
    const float gap = 6.0f;
    // Star and number side by side, the pair centred over the robot.
    const float left = robot.x - (StarRadius * 2.0f + gap + numberWidth) * 0.5f;
    const float middle = robot.y - Above;
    star.setPosition(left + StarRadius, middle);
    target.draw(star);
    if (hasFont)
    {
        // Only the vertical centring is kept from this call; the x origin and the position are
        // replaced below, so that the number starts right after the gap.
        ReadableText::CentreOn(number, sf::Vector2f(0.0f, middle));
        const sf::FloatRect glyphs = number.getLocalBounds();
        number.setOrigin(glyphs.left, number.getOrigin().y);
        number.setPosition(left + StarRadius * 2.0f + gap, middle);
        ReadableText::Draw(target, number);
    }
}
