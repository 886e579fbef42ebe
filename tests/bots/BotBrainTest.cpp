// A bot's mind against the robot's own rules: what its hand does reaches a robot as a
// mouse's motion and buttons would, and the robot answers as it does in a match.
#include "bots/BotBrain.h"

#include "bots/BotSettings.h"
#include "players/Robot.h"

#include <cmath>
#include <gtest/gtest.h>
#include <sstream>

namespace
{
// Every form's animation is over at once: the robot changes form in the next frame.
class NoAnimations : public FormAnimations
{
public:
    bool CurrentOver() override { return true; }
    bool BurstMissing(bool, sf::Vector2f) override { return true; }
};

const ArenaShape Arena({960.0f, 540.0f}, {1520.0f, 840.0f});
constexpr float Frame = 10.0f;

BotLevel LevelNamed(const std::string& name)
{
    std::ostringstream problems;
    return BotSettings::Read(IniFile(), problems).Level(name);
}

Robot MakeRobot(sf::Vector2f at, PlayerState form, float energy = 10.0f)
{
    Robot robot;
    robot.maxSpeed = 700.0f;
    robot.acceleration = 4.0f;
    robot.deceleration = 0.02f;
    robot.shootThreshold = 30;
    robot.maxEnergy = 10;
    robot.bulletDamage = 2.0f;
    robot.position = at;
    robot.homePosition = at;
    robot.playerState = form;
    robot.energy = energy;
    return robot;
}

RobotSeen Seen(const Robot& robot, int playerNumber, sf::Vector2f before)
{
    RobotSeen seen;
    seen.position = robot.position;
    seen.velocity = (robot.position - before) * (1000.0f / Frame);
    seen.energy = robot.energy;
    seen.form = robot.playerState;
    seen.playerNumber = playerNumber;
    return seen;
}

float Degrees(sf::Vector2f a, sf::Vector2f b)
{
    const float cross = a.x * b.y - a.y * b.x;
    const float dot = a.x * b.x + a.y * b.y;
    return std::abs(std::atan2(cross, dot)) * 180.0f / 3.14159265f;
}

// The bot's robot (player 0) in an arena with others that stand still, and bullets that
// fly straight; one frame at a time as the match plays it: the bot looks at the screen
// and moves its hand, then the robot reads what the hand did.
class BotInArena
{
public:
    BotInArena(const std::string& level, Robot robot)
        : brain(LevelNamed(level), 100.0f, 11), own(robot), before(robot.position)
    {
    }

    RobotEvents Frame()
    {
        BotSight sight;
        sight.robots.push_back(Seen(own, 0, before));
        for (std::size_t n = 0; n < others.size(); ++n)
        {
            sight.robots.push_back(Seen(others[n], static_cast<int>(n) + 1, others[n].position));
        }
        for (BulletSeen& bullet : bullets)
        {
            bullet.position += bullet.velocity * ::Frame;
            sight.bullets.push_back(bullet);
        }
        lastHand = brain.InArena(sight, &sight.robots[0], 0.0f, BotHandling{}, Arena, ::Frame);
        before = own.position;
        const ControllerFrame controller{lastHand.dx, lastHand.dy, lastHand.left, lastHand.right};
        return own.Step(controller, ::Frame, animations);
    }

    BotBrain brain;
    Robot own;
    sf::Vector2f before;
    std::vector<Robot> others;
    std::vector<BulletSeen> bullets;
    BotHand lastHand;
    NoAnimations animations;
};

TEST(BotBrain, AtTheEdgeABotTurnsBackInwardBeforeItFalls)
{
    for (const char* level : {"easy", "normal", "hard"})
    {
        for (int direction = 0; direction < 8; ++direction)
        {
            const float angle = 0.785398f * static_cast<float>(direction);
            Robot robot = MakeRobot(Arena.PointAt(0.8f, angle), PlayerState::Ball);
            const sf::Vector2f outwards = Arena.Outwards(robot.position);
            robot.carriedVelocity = outwards * 600.0f;
            BotInArena game(level, robot);
            game.before = robot.position - outwards * 6.0f;
            game.Frame();
            const sf::Vector2f firstPush(static_cast<float>(game.lastHand.dx),
                                         static_cast<float>(game.lastHand.dy));
            EXPECT_LT(firstPush.x * outwards.x + firstPush.y * outwards.y, 0.0f)
                << level << " bot heading out at " << direction * 45 << " degrees";
            float furthest = 0.0f;
            for (int frame = 0; frame < 300; ++frame)
            {
                game.Frame();
                furthest = std::max(furthest, Arena.Reach(game.own.position));
            }
            EXPECT_LT(furthest, 0.95f) << level << " at " << direction * 45 << " degrees";
            EXPECT_LT(Arena.Reach(game.own.position), 0.8f)
                << level << " at " << direction * 45 << " degrees";
        }
    }
}

TEST(BotBrain, ABallFoldsIntoATurretAndShootsAtAHeavierRobotInRange)
{
    for (const char* level : {"easy", "normal", "hard"})
    {
        BotInArena game(level, MakeRobot({760.0f, 560.0f}, PlayerState::Ball));
        game.others.push_back(MakeRobot({1160.0f, 460.0f}, PlayerState::Ball, 300.0f));
        bool folded = false;
        int shots = 0;
        for (int frame = 0; frame < 600 && shots < 2; ++frame)
        {
            const RobotEvents events = game.Frame();
            folded = folded || events.transformation == RobotEvents::Transformation::Folding;
            if (events.fired)
            {
                ++shots;
                EXPECT_TRUE(folded) << level;
                const sf::Vector2f toTarget = game.others[0].position - events.muzzle;
                EXPECT_LE(Degrees(events.bulletVelocity, toTarget),
                          LevelNamed(level).aimError + 0.5f)
                    << level;
            }
        }
        EXPECT_EQ(shots, 2) << level << " bot fired twice at the heavy robot in range";
    }
}

TEST(BotBrain, AHardBotStepsOutOfABulletsWay)
{
    BotInArena game("hard", MakeRobot({960.0f, 540.0f}, PlayerState::Ball));
    // Someone far away (nobody to push or shoot), and a bullet coming straight at the bot.
    game.others.push_back(MakeRobot({1660.0f, 540.0f}, PlayerState::Tower, 500.0f));
    game.bullets.push_back(BulletSeen{{660.0f, 540.0f}, {0.8f, 0.0f}, 1});
    for (int frame = 0; frame < 30; ++frame)
    {
        game.Frame();
    }
    EXPECT_GT(std::abs(game.own.position.y - 540.0f), 45.0f)
        << "off the bullet's line by more than a robot's radius";
}
} // namespace
