#pragma once

#include "players/PlayerState.h"

#include <SFML/System/Vector2.hpp>
#include <vector>

class EntityManager;
class Player;
struct MouseState;

// A robot as anyone watching the screen sees it.
struct RobotSeen
{
    const Player* robot = nullptr; // for its handling, which its own bot feels
    const MouseState* mouse = nullptr;
    sf::Vector2f position;
    sf::Vector2f velocity; // view units per second, from where it stood a frame before
    float energy = 0.0f;   // its health bar
    PlayerState form = PlayerState::Ball;
    int playerNumber = 0; // its colour: tells the robots apart

    bool InPlay() const;
};

struct BulletSeen
{
    sf::Vector2f position;
    sf::Vector2f velocity; // view units per millisecond
    int shooter = 0;       // the shooter's player number (its colour)
};

// What is on the screen in one frame, as a bot looks at it: the robots with their place,
// motion, form and energy bar, the bullets in flight and the power-ups shown. Nothing the
// rules keep to themselves.
class BotSight
{
public:
    // The state's entities as they stand now; a robot's motion is its way from where it
    // stood in `before`, `frameTime` milliseconds ago (at rest when it was not there).
    static BotSight Look(const EntityManager& entities, const BotSight* before, float frameTime);

    // The robot steered by `mouse`, or none.
    const RobotSeen* RobotOf(const MouseState* mouse) const;

    std::vector<RobotSeen> robots;
    std::vector<BulletSeen> bullets;
    std::vector<sf::Vector2f> powerUps;
    float time = 0.0f; // milliseconds since the bots began to look

private:
    const RobotSeen* Find(const Player* robot) const;
};
