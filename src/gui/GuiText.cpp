#include "gui/GuiText.h"

#include "Core/SpriteBatch.h"
#include "gui/ReadableText.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderWindow.hpp>

GuiText::GuiText(const sf::Font* font, sf::Vector2f textPosition, sf::RenderWindow* gameWindow)
    : GuiElement(textPosition), window(gameWindow)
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

void GuiText::Draw(float)
{
    if (window == nullptr)
    {
        return;
    }
    // The text goes above the sprites drawn before it, which may still wait in a batch.
    if (SpriteBatch* batch = SpriteBatch::OpenFor(window))
    {
        batch->Flush();
    }
    // Its owner may have changed the colour: the outline follows it.
    ReadableText::Outline(text);
    ReadableText::Draw(*window, text);
}
