#pragma once

#include "world/CollisionMap.h"
#include "world/Entity.h"

// The invisible mask over the parts of the arena where a robot dies. It does nothing
// itself: whatever touches it reacts (robots lose their energy, bullets vanish).
class DeathZone : public Entity, public CollisionMap
{
public:
    DeathZone(sf::Vector2f position, std::uint32_t flags, Scene* scene, sf::Vector2f pivot,
              const CollisionMask* mask);

    void Draw(float) override {}
};
