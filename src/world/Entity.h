#pragma once

#include "world/EntityFlags.h"

#include <SFML/System/Vector2.hpp>
#include <cstdint>

class BaseState;

// Everything that lives in the arena: robots, bullets, walls, the death zone, decals,
// power-ups, the menu's start box. A state's entity manager owns its entities.
class Entity
{
public:
    Entity(sf::Vector2f position, std::uint32_t flags, BaseState* state);
    virtual ~Entity() = default;

    virtual void Update(float frameTime);
    virtual void Draw(float frameTime) = 0;
    virtual void OnActivate() {}
    virtual void OnDeactivate() {}

    // Switches the entity into update, drawing and collision (and out again).
    void Activate();
    void Deactivate();

    bool Has(std::uint32_t flag) const { return (flags & flag) != 0; }

    float energy = 0.0f;
    sf::Vector2f position;
    sf::Vector2f homePosition;
    std::uint32_t flags;
    float rotation = 0.0f;
    BaseState* state; // the owning state, not owned

protected:
    Entity(const Entity&) = default;
    Entity& operator=(const Entity&) = delete;
};
