#include "gui/PlayerMark.h"

#include <SFML/Graphics/CircleShape.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <cmath>

namespace
{
// The robots' and bars' colours as the content generator paints them. Pairs that look
// alike without red-green vision (green and yellow, cyan and silver, blue and purple,
// orange beside green and yellow) never share a shape.
const PlayerMark::Look Looks[PlayerMark::PlayerCount] = {
    {"Green", {72, 241, 4}, PlayerMark::Shape::Circle},
    {"Blue", {0, 102, 236}, PlayerMark::Shape::Square},
    {"Yellow", {222, 197, 17}, PlayerMark::Shape::Triangle},
    {"Purple", {192, 23, 229}, PlayerMark::Shape::Diamond},
    {"Orange", {245, 128, 32}, PlayerMark::Shape::Square},
    {"Cyan", {40, 214, 214}, PlayerMark::Shape::Diamond},
    {"Pink", {240, 90, 150}, PlayerMark::Shape::Circle},
    {"Silver", {196, 200, 210}, PlayerMark::Shape::Triangle},
};

double Lightness(sf::Color colour)
{
    const auto linear = [](sf::Uint8 channel)
    {
        const double v = channel / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.r) + 0.7152 * linear(colour.g) + 0.0722 * linear(colour.b);
}

// The badge's corners and its turn: a square stands on a side, a diamond on a corner.
std::size_t Corners(PlayerMark::Shape shape)
{
    switch (shape)
    {
    case PlayerMark::Shape::Square:
    case PlayerMark::Shape::Diamond:
        return 4;
    case PlayerMark::Shape::Triangle:
        return 3;
    case PlayerMark::Shape::Circle:
        break;
    }
    return 30;
}

// How much larger than a circle's the shape's outer radius is, so the number fits.
float Reach(PlayerMark::Shape shape)
{
    switch (shape)
    {
    case PlayerMark::Shape::Square:
    case PlayerMark::Shape::Diamond:
        return 1.25f;
    case PlayerMark::Shape::Triangle:
        return 1.55f;
    case PlayerMark::Shape::Circle:
        break;
    }
    return 1.0f;
}
} // namespace

const PlayerMark::Look& PlayerMark::LookOf(int playerNumber)
{
    const int wrapped = ((playerNumber % PlayerCount) + PlayerCount) % PlayerCount;
    return Looks[wrapped];
}

sf::Color PlayerMark::InkOn(sf::Color body)
{
    // Contrast ratios against black (L + 0.05) / 0.05 and white 1.05 / (L + 0.05) meet at
    // a lightness of about 0.179.
    return Lightness(body) > 0.179 ? sf::Color::Black : sf::Color::White;
}

PlayerMark::PlayerMark(int playerNumber, bool isBot, const sf::Font* font)
    : number(playerNumber), bot(isBot)
{
    if (font)
    {
        label.setFont(*font);
    }
    label.setString(Label());
    label.setStyle(sf::Text::Bold);
}

void PlayerMark::Draw(sf::RenderTarget& target, sf::Vector2f centre, float size)
{
    DrawBadge(target, centre, size);
    if (bot)
    {
        DrawAntenna(target, centre, size);
    }
    if (!label.getFont())
    {
        return;
    }
    const Look& look = LookOf(number);
    label.setCharacterSize(static_cast<unsigned>(std::lround(size * 0.62f)));
    label.setFillColor(InkOn(look.body));
    const sf::FloatRect words = label.getLocalBounds();
    label.setOrigin(words.left + words.width * 0.5f, words.top + words.height * 0.5f);
    // A triangle's middle lies low, where it is widest.
    const float low = look.shape == Shape::Triangle ? size * 0.12f : 0.0f;
    label.setPosition(std::round(centre.x), std::round(centre.y + low));
    target.draw(label);
}

void PlayerMark::DrawBadge(sf::RenderTarget& target, sf::Vector2f centre, float size) const
{
    const Look& look = LookOf(number);
    const float radius = size * 0.5f * Reach(look.shape);
    sf::CircleShape badge(radius, Corners(look.shape));
    badge.setOrigin(radius, radius);
    badge.setPosition(centre);
    if (look.shape == Shape::Square)
    {
        badge.setRotation(45.0f);
    }
    if (look.shape == Shape::Triangle)
    {
        badge.setPosition(centre + sf::Vector2f(0.0f, size * 0.08f));
    }
    badge.setFillColor(look.body);
    badge.setOutlineColor(InkOn(look.body));
    badge.setOutlineThickness(std::max(1.5f, size * 0.08f));
    target.draw(badge);
}

// A short mast with a knob, up and right of the badge.
void PlayerMark::DrawAntenna(sf::RenderTarget& target, sf::Vector2f centre, float size) const
{
    const Look& look = LookOf(number);
    const sf::Color ink = InkOn(look.body);
    sf::RectangleShape mast(sf::Vector2f(std::max(2.0f, size * 0.1f), size * 0.3f));
    mast.setOrigin(mast.getSize().x * 0.5f, mast.getSize().y);
    mast.setPosition(centre + sf::Vector2f(size * 0.4f, -size * 0.4f));
    mast.setRotation(35.0f);
    mast.setFillColor(ink);
    target.draw(mast);
    const float knob = std::max(2.5f, size * 0.14f);
    sf::CircleShape tip(knob, 12);
    tip.setOrigin(knob, knob);
    tip.setPosition(centre + sf::Vector2f(size * 0.56f, -size * 0.63f));
    tip.setFillColor(look.body);
    tip.setOutlineColor(ink);
    tip.setOutlineThickness(std::max(1.0f, size * 0.05f));
    target.draw(tip);
}
