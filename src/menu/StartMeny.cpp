#include "menu/StartMeny.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderWindow.hpp>

void StartMeny::Update(float) {}

void StartMeny::Draw(float)
{
    window->clear(sf::Color(18, 22, 34));

    sf::RectangleShape fence(sf::Vector2f(FenceRight - FenceLeft, FenceBottom - FenceTop));
    fence.setPosition(FenceLeft, FenceTop);
    fence.setFillColor(sf::Color(36, 44, 64));
    fence.setOutlineColor(sf::Color(90, 200, 255));
    fence.setOutlineThickness(6.0f);
    window->draw(fence);

    window->display();
}
