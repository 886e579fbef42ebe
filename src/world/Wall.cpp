/*
 * Makes one object both the drawn entity and its own collision map, setting its position again
 * after every base update.
 */
#include "world/Wall.h"

Wall::Wall(sf::Vector2f startPosition, float startRotation, std::uint32_t startFlags,
           float startLayer, Scene* owner, std::unique_ptr<CollisionMask> ownMask,
           sf::Vector2f maskPivot)
    : AnimatedEntity(startPosition, startRotation, startFlags, startLayer, owner),
      CollisionMap(std::move(ownMask), maskPivot)
{
    SetCollisionMap(this);
    // Added to the caller's flags, not put in their place.
    flags |= EntityFlags::Collides | EntityFlags::Static;
    SetPosition(position);
}

void Wall::Update(float frameTime)
{
    AnimatedEntity::Update(frameTime);
    SetPosition(position);
}
