/*
 * Holds the state entities share and switches them on and off through a flag, calling a hook on
 * each real change.
 */
#include "world/Entity.h"

Entity::Entity(sf::Vector2f startPosition, std::uint32_t startFlags, Scene* owner)
    : position(startPosition), homePosition(startPosition), flags(startFlags), scene(owner)
{
}

Entity::Entity(const Entity& other)
    : energy(other.energy), position(other.position), homePosition(other.homePosition),
      flags(other.flags), rotation(other.rotation), scene(other.scene)
{
}

void Entity::Update(float) {}

void Entity::Activate()
{
    if (!Has(EntityFlags::Active))
    {
        // The flag changes before the hook runs, so OnActivate already sees an active entity.
        flags |= EntityFlags::Active;
        OnActivate();
    }
}

void Entity::Deactivate()
{
    if (Has(EntityFlags::Active))
    {
        flags &= ~static_cast<std::uint32_t>(EntityFlags::Active);
        OnDeactivate();
    }
}
