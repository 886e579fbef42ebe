#pragma once

#include "bots/ArenaShape.h"
#include "bots/BotBackend.h"
#include "bots/BotLevel.h"
#include "bots/BotSight.h"

#include <SFML/Graphics/Rect.hpp>
#include <deque>
#include <random>

// How the bot's own robot answers its hand: what any player learns in a minute of play.
struct BotHandling
{
    float acceleration = 4.0f;  // view units per second per mouse count, speed bonus included
    float deceleration = 0.02f; // share of the speed a ball loses per frame
    float maxSpeed = 700.0f;
    int shootThreshold = 30; // mouse counts a flick must pass
};

// The start menu's yard: the part of it the bots roll about in, out of the people's way,
// and the start box no bot rolls onto.
struct BotYard
{
    sf::FloatRect playground;
    sf::FloatRect startBox;
};

// One bot's mind: from what it sees, what its hand does this frame. It plays by sight
// and by the feel of its robot only; the level decides how late it sees, how well it aims
// and how much it dares.
class BotBrain
{
public:
    BotBrain(BotLevel level, float thinkingDelay, unsigned seed);

    // In the menu: joins with a sideways push, then wanders about the yard, out of the way
    // of the start box and the other robots, never long enough at rest to count as gone.
    BotHand InYard(const BotSight& seen, const RobotSeen* own, const BotYard& yard,
                   const BotHandling& handling, float frameTime);
    // In the match. `seen` is the arena as it was the bot's reaction time ago (`lag`
    // milliseconds), `own` its robot in it (none while it is not there).
    BotHand InArena(const BotSight& seen, const RobotSeen* own, float lag,
                    const BotHandling& handling, const ArenaShape& arena, float frameTime);

    const BotLevel& Level() const { return level; }

    static constexpr float FlickFactor = 1.5f; // a flick moves this many times the threshold

private:
    enum class Plan
    {
        Roam,
        Ram,
        Fetch,
        Shoot,
    };
    // The robot as the bot expects it to be now: what it saw, moved on by the pushes its
    // hand gave since.
    struct Expected
    {
        sf::Vector2f position;
        sf::Vector2f velocity;
    };

    void ChoosePlan(const BotSight& seen, const RobotSeen& own, const ArenaShape& arena);
    void Wander(const BotSight& seen, const RobotSeen& own, const ArenaShape& arena, bool roaming);
    // Somewhere to roll to from `from` without crossing the void on the way.
    sf::Vector2f RoamingGoal(const ArenaShape& arena, sf::Vector2f from);
    // 0 while robots fall now and then, up to 1 after a long quiet spell.
    float Boldness() const;
    void CountQuietTime(const BotSight& seen, float frameTime);
    const RobotSeen* TooClose(const BotSight& seen, const RobotSeen& own) const;
    const RobotSeen* PushableTarget(const BotSight& seen, const RobotSeen& own,
                                    const ArenaShape& arena) const;
    const RobotSeen* ShootingTarget(const BotSight& seen, const RobotSeen& own) const;
    const RobotSeen* Target(const BotSight& seen) const;
    Expected Expect(const RobotSeen& own, float lag, const BotHandling& handling,
                    float frameTime) const;

    sf::Vector2f WantedVelocity(const BotSight& seen, const RobotSeen& own, const Expected& now,
                                const BotHandling& handling, const ArenaShape& arena) const;
    bool Dodge(const BotSight& seen, const RobotSeen& own, const Expected& now,
               const BotHandling& handling, const ArenaShape& arena, sf::Vector2f& wanted) const;
    sf::Vector2f RamVelocity(const RobotSeen& target, const Expected& now,
                             const BotHandling& handling, const ArenaShape& arena) const;
    BotHand Roll(sf::Vector2f wanted, const Expected& now, const BotHandling& handling);
    BotHand Shoot(const BotSight& seen, const RobotSeen& own, const BotHandling& handling);
    BotHand Click(const RobotSeen& own);
    sf::Vector2f Flick(sf::Vector2f direction, const BotHandling& handling);
    void Remember(sf::Vector2f push);
    bool Blocked(const RobotSeen& own, const BotHand& hand, float frameTime);
    void KeepAwake(BotHand& hand, float frameTime);
    sf::Vector2f NewYardGoal(sf::Vector2f from, const BotYard& yard);

    BotLevel level;
    float thinkingDelay;
    std::mt19937 random;

    Plan plan = Plan::Roam;
    int target = -1;   // the player number to ram or shoot
    sf::Vector2f goal; // for Roam and Fetch
    bool charge = false;
    float untilNextPlan = 0.0f;
    float planAge = 0.0f;
    int shotsLeft = 0;
    float untilNextFlick = 0.0f;

    bool leftHeld = false;
    PlayerState formAtClick = PlayerState::Ball;
    float sinceClick = 1.0e6f;

    float sinceMoved = 0.0f;
    float blockedFor = 0.0f; // ms the hand pushed and the robot stood
    float sinceFall = 0.0f;  // ms since the bot saw a robot go out of play
    int robotsInPlay = 0;
    int joinPush = 4;
    std::deque<sf::Vector2f> pushes; // the velocity each recent frame's hand added, newest last
};
