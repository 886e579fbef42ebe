#include "world/Wall.h"

Wall::Wall(sf::Vector2f startPosition, float startRotation, std::uint32_t startFlags,
           float startLayer, Scene* owner, std::unique_ptr<CollisionMask> mask, sf::Vector2f pivot)
    : AnimatedEntity(startPosition, startRotation, startFlags, startLayer, owner),
      CollisionMap(std::move(mask), pivot)
{
    SetCollisionMap(this);
    flags |= EntityFlags::Collides | EntityFlags::Static;
    SetPosition(position);
}

void Wall::Update(const float& dt)
{
    AnimatedEntity::Update(dt);
    SetPosition(position);
}
