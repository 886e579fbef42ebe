#pragma once

#include "world/AnimatedEntity.h"
#include "world/CollisionMap.h"

#include <string>

class Player;

// A pickup lying on the arena: shown for a while, still there to be taken after that;
// the first robot to touch it gets its bonus and it is gone.
class BasePowerUp : public AnimatedEntity, public CollisionMap
{
public:
    BasePowerUp(sf::Vector2f position, float rotation, std::uint32_t flags, float layer,
                BaseState* state, const sf::Image* mask, sf::Vector2f pivot, float visibleTime,
                const std::string& animationPrefix);

    void Update(const float& dt) override;
    void Draw(const float& dt) override;
    void OnCollision(Entity* other) override;

    bool visible = false;
    float visibleTimer; // milliseconds left to be shown

protected:
    // Adds this kind's bonus to the robot that took it.
    virtual void GiveBonus(Player& taker) = 0;
};
