/*
 * Builds a speed power-up on the shared base and adds its bonus to the player who takes it.
 */
#include "powerups/SpeedPower.h"

#include "players/Player.h"

SpeedPower::SpeedPower(sf::Vector2f startPosition, float startRotation, std::uint32_t startFlags,
                       float startLayer, Scene* owner, const CollisionMask* borrowedMask,
                       sf::Vector2f maskPivot, float visibleTime, float bonus)
    : BasePowerUp(startPosition, startRotation, startFlags, startLayer, owner, borrowedMask,
                  maskPivot, visibleTime, "powerup_speed_"),
      amount(bonus)
{
    // Runs in the constructor body, once the base and the amount are set.
    PutInPlay(startPosition);
}

std::unique_ptr<SpeedPower> SpeedPower::Load(Scene& scene, sf::Vector2f at)
{
    return Make<SpeedPower>(scene, at, Name, "Amountofspeedtoincrease");
}

// The bonus lasts the rest of the match: the file's PowerUpEffectTime is not applied.
void SpeedPower::GiveBonus(Player& taker)
{
    // Added, not assigned, so several pickups sum: 1.0 with two of 0.25 ends at 1.5.
    taker.core.speedFactor += amount;
}
