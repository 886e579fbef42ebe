#pragma once

#include <SFML/System/Vector2.hpp>

// Something drawn over the arena that is not an entity: a health bar, a hit or bounce
// effect, a line of text. A GUI manager owns it, updates it and draws it in its order.
class GuiElement
{
public:
    explicit GuiElement(sf::Vector2f at) : position(at) {}
    virtual ~GuiElement() = default;
    GuiElement(const GuiElement&) = delete;
    GuiElement& operator=(const GuiElement&) = delete;

    virtual void Draw(float frameTime) { static_cast<void>(frameTime); }
    // Advances the element by the frame time in milliseconds.
    virtual void Update(float frameTime) { static_cast<void>(frameTime); }

    sf::Vector2f position;
    bool done = false; // once set, the manager destroys the element at its next update
};
