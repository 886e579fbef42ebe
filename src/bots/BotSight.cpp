/*
 * Takes a snapshot of the entities as plain values, so that a sight can be kept and looked at
 * frames later. Look sorts the live entities into robots, bullets and power-ups by their runtime
 * type, and uses the sight before it both to carry the clock on and, through Find, to work out how
 * each robot moved.
 */
#include "bots/BotSight.h"

#include "players/Bullet.h"
#include "players/Player.h"
#include "powerups/BasePowerUp.h"
#include "world/EntityManager.h"

bool RobotSeen::InPlay() const
{
    return form != PlayerState::Exploding && form != PlayerState::Inactive &&
           form != PlayerState::Entering;
}

BotSight BotSight::Look(const EntityManager& entities, const BotSight* before, float frameTime)
{
    BotSight sight;
    sight.time = before ? before->time + frameTime : 0.0f;
    for (Entity* entity : entities.GetEntities())
    {
        if (!entity->Has(EntityFlags::Active) || entity->Has(EntityFlags::Dead))
        {
            continue;
        }
        if (const auto* robot = dynamic_cast<const Player*>(entity))
        {
            RobotSeen seen{robot,
                           robot->mouse,
                           robot->position,
                           {},
                           robot->energy,
                           robot->core.playerState,
                           robot->playerNumber};
            const RobotSeen* earlier = before ? before->Find(robot) : nullptr;
            // Without an earlier sighting the velocity stays zero, and a frame of no length must
            // not be divided by. Moving 2 units in 20 ms gives 2 * 1000 / 20 = 100 units per
            // second.
            if (earlier && frameTime > 0.0f)
            {
                seen.velocity = (robot->position - earlier->position) * (1000.0f / frameTime);
            }
            sight.robots.push_back(seen);
        }
        else if (const auto* bullet = dynamic_cast<const Bullet*>(entity))
        {
            sight.bullets.push_back(
                BulletSeen{bullet->position, bullet->velocity, bullet->shooterNumber});
        }
        else if (const auto* powerUp = dynamic_cast<const BasePowerUp*>(entity))
        {
            if (powerUp->visible)
            {
                sight.powerUps.push_back(powerUp->position);
            }
        }
    }
    return sight;
}

const RobotSeen* BotSight::RobotOf(const MouseState* mouse) const
{
    for (const RobotSeen& seen : robots)
    {
        // No mouse matches no robot, even one whose own mouse is null.
        if (mouse && seen.mouse == mouse)
        {
            return &seen;
        }
    }
    return nullptr;
}

const RobotSeen* BotSight::Find(const Player* robot) const
{
    for (const RobotSeen& seen : robots)
    {
        if (seen.robot == robot)
        {
            return &seen;
        }
    }
    return nullptr;
}
