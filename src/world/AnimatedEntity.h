#pragma once

#include "world/AnimationSet.h"
#include "world/Entity.h"

#include <string>

// An entity drawn through one of its named sprite animations.
class AnimatedEntity : public Entity
{
public:
    AnimatedEntity(sf::Vector2f position, float rotation, std::uint32_t flags, float layer,
                   Scene* scene);

    // Plays the current animation at the entity's position.
    void Update(float frameTime) override;
    void Draw(float frameTime) override;

    SpriteAnimation* FindAnimation(const std::string& name) { return animations.Find(name); }
    // Moves the sprite of every animation to `point`.
    void SetAnimationPositions(sf::Vector2f point);
    // The compass-point name ("E", "SSW", ...) of a direction; the current direction
    // when the vector has no angle.
    std::string DirectionName(sf::Vector2f vector) const;

    std::string direction;
    std::string animationName;
    AnimationSet animations;
    float layer;

protected:
    // Same place, flags, state and layer, and copies of every animation; energy,
    // direction and the animation playing start afresh.
    AnimatedEntity(const AnimatedEntity& other);
};
