#include "gui/GuiText.h"

#include "Core/BaseState.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderWindow.hpp>

GuiText::GuiText(const sf::Font* font, sf::Vector2f textPosition, BaseState* textOwner)
    : GuiElement(textOwner, textPosition)
{
    // Without a font the text stays fontless: SFML then draws nothing for it.
    if (font != nullptr)
    {
        text.setFont(*font);
    }
    text.setString("");
    text.setCharacterSize(30);
    text.setPosition(position);
}

void GuiText::Draw(const float&)
{
    if (owner != nullptr && owner->GetWindow() != nullptr)
    {
        owner->GetWindow()->draw(text);
    }
}
