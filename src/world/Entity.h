#pragma once

#include "world/EntityFlags.h"

#include <SFML/System/Vector2.hpp>
#include <cstdint>

class CollisionMap;
class Scene;

// Everything that lives in the arena: robots, bullets, walls, the death zone, decals,
// power-ups, the menu's start box. A state's entity manager owns its entities.
class Entity
{
public:
    Entity(sf::Vector2f position, std::uint32_t flags, Scene* scene);
    virtual ~Entity() = default;

    virtual void Update(float frameTime);
    virtual void Draw(float frameTime) = 0;
    virtual void OnActivate() {}
    virtual void OnDeactivate() {}

    // Switches the entity into update, drawing and collision (and out again).
    void Activate();
    void Deactivate();

    bool Has(std::uint32_t flag) const { return (flags & flag) != 0; }
    // The shape it touches others with; none for entities that touch nothing.
    CollisionMap* GetCollisionMap() const { return collisionMap; }

    float energy = 0.0f;
    sf::Vector2f position;
    sf::Vector2f homePosition;
    std::uint32_t flags;
    float rotation = 0.0f;
    Scene* scene; // where it lives, not owned; may be none

protected:
    // A copy has everything but the collision map: a colliding copy names its own.
    Entity(const Entity& other);
    Entity& operator=(const Entity&) = delete;
    // Entities that collide name their map once, as they are made.
    void SetCollisionMap(CollisionMap* map) { collisionMap = map; }

private:
    CollisionMap* collisionMap = nullptr; // part of this entity
};
