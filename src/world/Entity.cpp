#include "world/Entity.h"

Entity::Entity(sf::Vector2f startPosition, std::uint32_t startFlags, BaseState* owner)
    : position(startPosition), homePosition(startPosition), flags(startFlags), state(owner)
{
}

void Entity::Update(float) {}

void Entity::Activate()
{
    if (!Has(EntityFlags::Active))
    {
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
