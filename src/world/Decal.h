#pragma once

#include "world/AnimatedEntity.h"

#include <string>

// A purely decorative animation on the arena floor, beneath every entity.
class Decal : public AnimatedEntity
{
public:
    Decal(sf::Vector2f position, Scene* scene, const std::string& animationId,
          const std::string& imageAlias);

    // Nothing in the game finishes a decal yet; a finished one leaves its manager.
    bool finished = false;
};
