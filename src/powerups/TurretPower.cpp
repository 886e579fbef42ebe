/*
 * Builds a turret power-up on the shared base and adds its bonus to the player who takes it.
 */
#include "powerups/TurretPower.h"

#include "players/Player.h"

TurretPower::TurretPower(sf::Vector2f startPosition, float startRotation, std::uint32_t startFlags,
                         float startLayer, Scene* owner, const CollisionMask* borrowedMask,
                         sf::Vector2f maskPivot, float visibleTime, float bonus)
    : BasePowerUp(startPosition, startRotation, startFlags, startLayer, owner, borrowedMask,
                  maskPivot, visibleTime, "powerup_damage_"),
      amount(bonus)
{
    // Runs in the constructor body, once the base and the amount are set.
    PutInPlay(startPosition);
}

std::unique_ptr<TurretPower> TurretPower::Load(Scene& scene, sf::Vector2f at)
{
    return Make<TurretPower>(scene, at, Name, "Amountofturretdamage");
}

// The bonus lasts the rest of the match: the file's PowerUpEffectTime is not applied.
void TurretPower::GiveBonus(Player& taker)
{
    // Added, not assigned, so several pickups sum: two of 5 raise the bonus by 10.
    taker.core.turretBonus += amount;
}
