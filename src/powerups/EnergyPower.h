#pragma once

#include "powerups/BasePowerUp.h"

#include <memory>

// A power-up that adds its amount to the taker's energy, without limit.
class EnergyPower : public BasePowerUp
{
public:
    EnergyPower(sf::Vector2f position, float rotation, std::uint32_t flags, float layer,
                Scene* scene, const CollisionMask* mask, sf::Vector2f pivot, float visibleTime,
                float amount);

    // The kind's section, and its file's name in Config/PowerUp.
    static constexpr const char* Name = "EnergyPower";

    // Made at `position` from Config/PowerUp/EnergyPower.ini, read anew every time.
    static std::unique_ptr<EnergyPower> Load(Scene& scene, sf::Vector2f position);

    std::string PickUpName() const override { return "pickup_strength"; }

    float amount;

protected:
    void GiveBonus(Player& taker) override;
};
