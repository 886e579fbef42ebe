/*
 * Sets up a static, colliding entity that is its own collision map.
 */
#include "world/DeathZone.h"

DeathZone::DeathZone(sf::Vector2f startPosition, std::uint32_t startFlags, Scene* owner,
                     sf::Vector2f maskPivot, const CollisionMask* borrowedMask)
    : Entity(startPosition, startFlags, owner), CollisionMap(borrowedMask, maskPivot)
{
    SetCollisionMap(this);
    flags |= EntityFlags::Collides | EntityFlags::Static;
    Activate();
    // Until this call the map's box is empty.
    SetPosition(position);
}
