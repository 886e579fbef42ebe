#pragma once

#include "powerups/BasePowerUp.h"

#include <memory>

// A power-up that adds its amount to the taker's speed factor.
class SpeedPower : public BasePowerUp
{
public:
    SpeedPower(sf::Vector2f position, float rotation, std::uint32_t flags, float layer,
               Scene* scene, const CollisionMask* mask, sf::Vector2f pivot, float visibleTime,
               float amount);

    // The kind's section, and its file's name in Config/PowerUp.
    static constexpr const char* Name = "SpeedPower";

    // Made at `position` from Config/PowerUp/SpeedPower.ini, read anew every time.
    static std::unique_ptr<SpeedPower> Load(Scene& scene, sf::Vector2f position);

    std::string PickUpName() const override { return "pickup_speed"; }

    float amount;

protected:
    void GiveBonus(Player& taker) override;
};
