#pragma once

#include "world/AnimatedEntity.h"
#include "world/CollisionMap.h"

#include <memory>

// A turret's shot: flies straight for its lifetime and stops at the first thing it hits,
// except its own shooter, low walls and what bullets ignore.
class Bullet : public AnimatedEntity, public CollisionMap
{
public:
    // `velocity` in view units per millisecond; `mask` belongs to the bullet.
    Bullet(std::unique_ptr<CollisionMask> mask, sf::Vector2f pivot, sf::Vector2f position,
           sf::Vector2f velocity, float lifetime, int shooterNumber, Scene* scene);

    void Update(float frameTime) override;
    void OnActivate() override;
    virtual void Kill();
    void OnCollision(Entity* other) override;

    float age = 0.0f; // milliseconds flown
    float bonusDamage = 0.0f;
    float lifetime;
    sf::Vector2f velocity;
    // The player number of the robot that fired it: the robot may leave while it flies.
    int shooterNumber;

private:
    void TurnSprite();
};
