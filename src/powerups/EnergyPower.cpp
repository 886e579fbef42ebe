/*
 * Gives the taker a fixed amount of energy: Load builds the token from its file, and the base
 * class calls GiveBonus when a robot touches it.
 */
#include "powerups/EnergyPower.h"

#include "players/Player.h"

EnergyPower::EnergyPower(sf::Vector2f startPosition, float startRotation, std::uint32_t startFlags,
                         float startLayer, Scene* owner, const CollisionMask* borrowedMask,
                         sf::Vector2f maskPivot, float visibleTime, float bonus)
    : BasePowerUp(startPosition, startRotation, startFlags, startLayer, owner, borrowedMask,
                  maskPivot, visibleTime, "powerup_strength_"),
      amount(bonus)
{
    // Done in the constructor, so a token built without Load is in play as well.
    PutInPlay(startPosition);
}

std::unique_ptr<EnergyPower> EnergyPower::Load(Scene& scene, sf::Vector2f at)
{
    return Make<EnergyPower>(scene, at, Name, "Amountofenergytoincrease");
}

void EnergyPower::GiveBonus(Player& taker)
{
    taker.GainEnergy(amount);
}
