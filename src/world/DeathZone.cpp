#include "world/DeathZone.h"

DeathZone::DeathZone(sf::Vector2f startPosition, std::uint32_t startFlags, Scene* owner,
                     sf::Vector2f pivot, const CollisionMask* mask)
    : Entity(startPosition, startFlags, owner), CollisionMap(mask, pivot)
{
    SetCollisionMap(this);
    flags |= EntityFlags::Collides | EntityFlags::Static;
    Activate();
    SetPosition(position);
}
