#pragma once

#include "gui/GuiElement.h"

#include <SFML/Graphics/Text.hpp>

namespace sf
{
class Font;
class RenderWindow;
} // namespace sf

// A line of text in one of the game's fonts, size 30, at the element's position. Its
// owner sets the string, colour and scale on `text` directly; it is drawn outlined, to
// read over any floor.
class GuiText : public GuiElement
{
public:
    // A missing font gives a text that draws nothing.
    GuiText(const sf::Font* font, sf::Vector2f position, sf::RenderWindow* window);
    void Draw(float frameTime) override;

    sf::Text text;

private:
    sf::RenderWindow* window; // drawn into; not owned, may be none
};
