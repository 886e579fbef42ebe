#pragma once

#include "world/AnimatedEntity.h"
#include "world/CollisionMap.h"

// A drawn obstacle with a pixel mask: bullets stop on it unless it lets them pass or
// over (BulletIgnored, Low); robots roll across it.
class Wall : public AnimatedEntity, public CollisionMap
{
public:
    Wall(sf::Vector2f position, float rotation, std::uint32_t flags, float layer, Scene* scene,
         std::unique_ptr<CollisionMask> mask, sf::Vector2f pivot);

    void Update(float frameTime) override;
};
