// Bullets, hits, bounces and the death zone, as the entity manager reports touches.
#include "gui/GuiManager.h"
#include "match/Commentator.h"
#include "players/Bullet.h"
#include "players/RobotWorld.h"
#include "world/DeathZone.h"
#include "world/EntityManager.h"

#include <algorithm>
#include <cmath>

namespace
{
// Robots in the entity manager; two of them can be placed there, each steered by a mouse
// of its own, the first updated first.
class CombatTest : public RobotWorld
{
protected:
    // Both robots go into the arena's entity manager, which owns them; `one` and `two` are plain
    // pointers that hold only until the next call, because each call clears the manager first.
    // That clearing lets a test call this once per case without robots of an earlier case getting
    // in the way.
    void Place(sf::Vector2f atA, float energyA, sf::Vector2f atB, float energyB)
    {
        EntityManager& entities = *arena.GetEntityManager();
        entities.Clear();
        one = static_cast<Player*>(entities.AddEntity(Robot(0, atA)));
        two = static_cast<Player*>(entities.AddEntity(Robot(2, atB)));
        // The second robot gets its own mouse, so that pushing one never steers the other. Its
        // last seen position is set to where that mouse stands now; otherwise the first update
        // could take the difference for a motion.
        two->mouse = &mouseB;
        two->lastMouseX = mouseB.x;
        two->lastMouseY = mouseB.y;
        one->energy = energyA;
        two->energy = energyB;
    }

    // Each frame lasts 10 ms. `dx` is added to the mouse's position before each update, so it is
    // the motion per frame and not in total: 20 frames with -50 move the mouse by -1000 counts.
    // Without `pushed` neither mouse moves.
    void Frames(int count, Player* pushed = nullptr, int dx = 0)
    {
        for (int frame = 0; frame < count; ++frame)
        {
            if (pushed)
            {
                pushed->mouse->x += dx;
            }
            arena.GetEntityManager()->Update(10.0f);
        }
    }

    MouseState mouseB{1, "second mouse"};
    Player* one = nullptr;
    Player* two = nullptr;
};

// Something bullets may or may not fly over, by its flags.
class Obstacle : public Entity
{
public:
    // It has no scene and never enters the entity manager; a test passes it straight to a bullet's
    // OnCollision, where its flags are what matters.
    explicit Obstacle(std::uint32_t startFlags) : Entity({0.0f, 0.0f}, startFlags, nullptr) {}
    void Draw(float) override {}
};

// A bullet of `shooter`'s, or of nobody's.
std::unique_ptr<Bullet> Shot(const Player* shooter, float bonus = 0.0f)
{
    // A bullet knows its shooter by number and not by pointer, with -1 for nobody. The velocity of
    // 0.8 is in units per millisecond and the lifetime of 1000 in milliseconds.
    const int shooterNumber = shooter ? shooter->playerNumber : -1;
    auto bullet =
        std::make_unique<Bullet>(nullptr, sf::Vector2f(), sf::Vector2f(), sf::Vector2f(0.8f, 0.0f),
                                 1000.0f, shooterNumber, nullptr);
    bullet->bonusDamage = bonus;
    return bullet;
}

// A robot and a bullet touch: each hears of the other, as from the entity manager.
void Touch(Player& robot, std::unique_ptr<Bullet> bullet)
{
    // The robot hears first, while the bullet is still unspent. The bullet is owned here and
    // destroyed on return, so a test that wants to look at it afterwards has to make the two calls
    // itself.
    robot.OnCollision(bullet.get());
    bullet->OnCollision(&robot);
}

TEST_F(CombatTest, AHitTakesTheVictimsDamagePlusTheShootersBonusWithinOneAndTheMaximum)
{
    struct Case
    {
        float energy, damage, bonus, after;
    };
    // Worked through: 10 - (2.5 + 1) = 6.5; 1.3 - 1 = 0.3, which is raised to 1, so a hit alone
    // never finishes a robot; 25 - 2.5 = 22.5, which is cut to the maximum of 10.
    for (const Case& c : {Case{10.0f, 2.5f, 1.0f, 6.5f}, Case{1.3f, 1.0f, 0.0f, 1.0f},
                          Case{25.0f, 2.5f, 0.0f, 10.0f}})
    {
        auto victim = Robot(0);
        auto shooter = Robot(2);
        victim->energy = c.energy;
        victim->core.bulletDamage = c.damage;
        shooter->core.bulletDamage = 100.0f; // the shooter's own damage plays no part
        Touch(*victim, Shot(shooter.get(), c.bonus));
        EXPECT_FLOAT_EQ(victim->energy, c.after) << c.energy << " - " << c.damage;
    }
}

TEST_F(CombatTest, OwnBulletsNeitherHurtNorStop)
{
    auto robot = Robot();
    auto bullet = Shot(robot.get());
    // Both sides have to recognise the shooter by its number: the robot so as to lose no energy,
    // the bullet so as to fly on. Touch would destroy the bullet before its flags could be
    // checked.
    robot->OnCollision(bullet.get());
    bullet->OnCollision(robot.get());
    EXPECT_EQ(robot->energy, 10.0f);
    EXPECT_FALSE(bullet->Has(EntityFlags::Dead));
    EXPECT_EQ(arena.GetGuiManager()->size(), 0u) << "no hit effect either";
}

TEST_F(CombatTest, WhatStopsABullet)
{
    struct Case
    {
        std::uint32_t flags;
        bool stops;
    };
    // Colliding alone stops a bullet; either Low or BulletIgnored on top of it lets the bullet
    // pass.
    for (const Case& c :
         {Case{EntityFlags::Collides, true}, Case{EntityFlags::Collides | EntityFlags::Low, false},
          Case{EntityFlags::Collides | EntityFlags::BulletIgnored, false}})
    {
        auto bullet = Shot(nullptr);
        // The bullet has to be active beforehand, or the check that stopping clears Active would
        // prove nothing.
        bullet->Activate();
        Obstacle wall(c.flags);
        bullet->OnCollision(&wall);
        // A stopped bullet is not removed at once: it is marked Dead for the entity manager, and
        // NoCollide keeps it from hitting something else until then.
        EXPECT_EQ(bullet->Has(EntityFlags::Dead), c.stops) << c.flags;
        EXPECT_EQ(bullet->Has(EntityFlags::NoCollide), c.stops) << c.flags;
        EXPECT_EQ(bullet->Has(EntityFlags::Active), !c.stops) << c.flags;
    }
}

TEST_F(CombatTest, HitsPostAnEventOnlyWhereThereAreMatchRulesAndAlwaysShowTheEffect)
{
    auto victim = Robot(0);
    auto shooter = Robot(2);
    // The arena has no match rules yet, so this hit must get by without a place to post its event.
    Touch(*victim, Shot(shooter.get()));
    EXPECT_EQ(arena.GetGuiManager()->size(), 1u);

    arena.SetRules(std::make_unique<GamePlay>(*arena.GetScene()));
    Touch(*victim, Shot(shooter.get()));
    ASSERT_EQ(arena.matchRules->QueuedEvents().size(), 1u);
    EXPECT_EQ(arena.matchRules->QueuedEvents()[0].type, EventType::PlayerTakesDamage);
    // The number itself is pinned as well as the name, so inserting or reordering event types
    // ahead of this one fails here.
    EXPECT_EQ(static_cast<int>(arena.matchRules->QueuedEvents()[0].type), 8);
    // The sender of the event is the robot that was hit, not the one that shot.
    EXPECT_EQ(arena.matchRules->QueuedEvents()[0].senderNumber, victim->playerNumber);
    EXPECT_EQ(arena.GetGuiManager()->size(), 2u);
}

TEST_F(CombatTest, BouncesAreElasticWithEnergyAsMass)
{
    struct Case
    {
        float massA, massB;
        sf::Vector2f velocityA, velocityB;
        float speedA, speedB; // speeds they leave with
    };
    // Equal masses swap speeds: 200 and 0 become 0 and 200, and 120 and 50 become 50 and 120. With
    // masses 0.3 and 0.1, A keeps (0.3 - 0.1) / 0.4 of its 100, which is 50, and B gets 2 * 0.3 /
    // 0.4 of it, which is 150.
    for (const Case& c : {Case{0.1f, 0.1f, {200.0f, 0.0f}, {0.0f, 0.0f}, 0.0f, 200.0f},
                          Case{0.1f, 0.1f, {0.0f, 120.0f}, {-50.0f, 0.0f}, 50.0f, 120.0f},
                          Case{0.3f, 0.1f, {100.0f, 0.0f}, {0.0f, 0.0f}, 50.0f, 150.0f}})
    {
        auto a = Robot(0, {900.0f, 540.0f});
        auto b = Robot(2, {940.0f, 540.0f});
        a->core.mass = c.massA;
        b->core.mass = c.massB;
        // Both velocities are set because a bounce has to work from the speeds the robots arrived
        // with. B is handled second and must still get A's 200, although A's own call has by then
        // brought A to 0.
        a->core.velocity = a->core.arrivalVelocity = c.velocityA;
        b->core.velocity = b->core.arrivalVelocity = c.velocityB;
        a->OnCollision(b.get());
        b->OnCollision(a.get());
        // Each leaves along the line from the other to itself.
        EXPECT_NEAR(a->core.carriedVelocity.x, -c.speedA, 1e-3f);
        EXPECT_NEAR(b->core.carriedVelocity.x, c.speedB, 1e-3f);
        EXPECT_NEAR(a->core.carriedVelocity.y, 0.0f, 1e-3f);
        EXPECT_TRUE(a->core.bounced && b->core.bounced);
    }
    // The effects pile up over the loop, as the arena stays the same: 3 cases with 2 robots each.
    EXPECT_EQ(arena.GetGuiManager()->size(), 6u) << "one bounce effect per robot and touch";
}

TEST_F(CombatTest, ABounceDropsTheNextMouseMotion)
{
    auto a = Robot(0, {900.0f, 540.0f});
    auto b = Robot(2, {940.0f, 540.0f});
    b->core.velocity = b->core.arrivalVelocity = {-100.0f, 0.0f};
    a->core.mass = b->core.mass = 0.1f;
    // Only `a` is told of the touch. It weighs the same as `b`, so it takes over the whole -100.
    a->OnCollision(b.get());
    // These 500 counts arrive between the bounce and the next update, which has to swallow them
    // and clear `bounced`. The second update, without new motion, shows that they were not merely
    // put off.
    Move(500, 0);
    a->Update(10.0f);
    EXPECT_NEAR(a->core.carriedVelocity.x, -100.0f, 1e-3f);
    EXPECT_FALSE(a->core.bounced);
    Move(0, 0);
    a->Update(10.0f);
    EXPECT_NEAR(a->core.carriedVelocity.x, -100.0f, 1e-3f) << "the skipped motion is not made up";
}

// Robots left overlapping at rest (a bounce without speed, a crowd at the rim) are not
// glued together: either can roll away from the other, whatever the two weigh.
TEST_F(CombatTest, RobotsOverlappingAtRestCanEachRollAway)
{
    struct Case
    {
        float energyA, energyB; // 1: the least a hit leaves; 200: charged up
    };
    for (const Case& c : {Case{1, 1}, Case{10, 10}, Case{200, 200}, Case{1, 200}, Case{200, 1},
                          Case{1, 10}, Case{10, 200}})
    {
        // The manager updates `one` first, so each pair is tried with either robot leaving; a
        // fault that depends on the order would show in only one of the two.
        for (const bool firstLeaves : {true, false})
        {
            // 20 units apart: their 50 unit masks overlap by more than half.
            Place({900.0f, 540.0f}, c.energyA, {920.0f, 540.0f}, c.energyB);
            // These frames let the overlapping pair settle before the stayer's position is noted,
            // so that a shift in them is not mistaken for dragging.
            Frames(5);
            Player* leaver = firstLeaves ? one : two;
            Player* stayer = firstLeaves ? two : one;
            const sf::Vector2f stayed = stayer->position;
            // `one` stands on the left and leaves to the left, `two` to the right, so the push
            // always leads away from the other robot.
            Frames(20, leaver, firstLeaves ? -50 : 50);
            SCOPED_TRACE(testing::Message()
                         << (firstLeaves ? "first" : "second") << " leaves, energies " << c.energyA
                         << " and " << c.energyB);
            EXPECT_GT(std::abs(one->position.x - two->position.x), 100.0f);
            EXPECT_EQ(stayer->position, stayed) << "the other is not dragged along";
            EXPECT_FALSE(leaver->core.bounced || stayer->core.bounced);
        }
    }
}

// A robot that rolls into a resting one of the same weight stops, and the other leaves
// with its speed; then they part without touching again. So too when its mouse pulls it
// back in the frame in which their masks meet.
TEST_F(CombatTest, ARollingRobotHandsItsSpeedToTheOneItHits)
{
    // With 0 the mouse rests at the touch. The -1000 counts are twice those that set the robot
    // off, so if they counted they would turn it round and spoil the handover.
    for (const int pullBack : {0, -1000})
    {
        SCOPED_TRACE(testing::Message() << "pulled back by " << pullBack << " counts");
        Place({800.0f, 540.0f}, 10.0f, {900.0f, 540.0f}, 10.0f);
        // 500 counts at acceleration 2: off at the top speed of 1000 units a second.
        Frames(1, one, 500);
        bool pulled = false;
        // At 1000 units a second a robot covers 10 units a frame, so the gap of 100 shrinks to
        // under 45 well within 20 frames. The loop ends as soon as the second robot has speed;
        // `pulled` makes sure the mouse is pulled back once only.
        for (int frame = 0; frame < 20 && two->core.carriedVelocity.x == 0.0f; ++frame)
        {
            // The masks stand where the robots were as the frame begins: these overlap.
            const bool touching = two->position.x - one->position.x < 45.0f;
            Frames(1, touching && !pulled ? one : nullptr, pullBack);
            pulled = pulled || touching;
        }
        EXPECT_TRUE(pulled);
        EXPECT_NEAR(one->core.carriedVelocity.x, 0.0f, 1e-3f);
        EXPECT_NEAR(two->core.carriedVelocity.x, 1000.0f, 1e-3f);
        EXPECT_NEAR(two->core.carriedVelocity.y, 0.0f, 1e-3f);
        const sf::Vector2f stopped = one->position;
        Frames(10);
        EXPECT_EQ(one->position, stopped);
        EXPECT_NEAR(two->core.carriedVelocity.x, 1000.0f, 1e-3f) << "one bounce, not a second";
    }
}

TEST_F(CombatTest, MasslessRobotsStayFinite)
{
    // Mass follows energy in Update, so the energy is set to 0 first and each robot updated before
    // they touch. A bounce that divided by the sum of both masses would then divide by 0 and
    // spread NaN into the positions.
    auto a = Robot(0, {900.0f, 540.0f});
    auto b = Robot(2, {940.0f, 540.0f});
    a->energy = b->energy = 0.0f;
    a->Update(10.0f);
    b->Update(10.0f);
    ASSERT_EQ(a->core.mass, 0.0f);
    a->core.velocity = {10.0f, 0.0f};
    a->OnCollision(b.get());
    b->OnCollision(a.get());
    a->Update(10.0f);
    b->Update(10.0f);
    for (const Player* robot : {a.get(), b.get()})
    {
        EXPECT_TRUE(std::isfinite(robot->position.x) && std::isfinite(robot->position.y));
        EXPECT_TRUE(std::isfinite(robot->core.carriedVelocity.x) &&
                    std::isfinite(robot->core.carriedVelocity.y));
    }
}

TEST_F(CombatTest, DeathZoneThenHitLeavesOneButHitThenDeathZoneLeavesNone)
{
    DeathZone zone({960.0f, 540.0f}, 0, arena.GetScene(), {960.0f, 540.0f}, nullptr);
    auto shooter = Robot(2);
    auto first = Robot(0);
    // The zone takes all energy, but a robot explodes only when its next Update finds none left. A
    // hit in between lifts the energy to its minimum of 1, and the robot lives on; in the other
    // order the zone has the last word.
    first->OnCollision(&zone);
    Touch(*first, Shot(shooter.get()));
    EXPECT_EQ(first->energy, 1.0f);
    first->Update(10.0f);
    EXPECT_NE(first->core.playerState, PlayerState::Exploding);

    auto second = Robot(0);
    Touch(*second, Shot(shooter.get()));
    second->OnCollision(&zone);
    EXPECT_EQ(second->energy, 0.0f);
    second->Update(10.0f);
    EXPECT_EQ(second->core.playerState, PlayerState::Exploding);
}

TEST_F(CombatTest, FiredBulletsFlyEightHundredUnitsAndDieAfterTheirLifetime)
{
    auto robot = Robot(0, {500.0f, 500.0f});
    robot->core.turretBonus = 1.5f;
    robot->Fire({0.8f, 0.0f});
    EntityManager& entities = *arena.GetEntityManager();
    // The fired bullet is in the manager's list after an update. One of 0 ms gets it there without
    // moving it, so its starting point can still be checked. The robot itself is not in the
    // manager, hence a single entity.
    entities.Update(0.0f);
    ASSERT_EQ(entities.GetEntities().size(), 1u);
    auto* bullet = dynamic_cast<Bullet*>(entities.GetEntities()[0]);
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->position, sf::Vector2f(500.0f, 450.0f)) << "50 units above the robot";
    EXPECT_EQ(bullet->shooterNumber, robot->playerNumber);
    EXPECT_EQ(bullet->bonusDamage, 1.5f);
    EXPECT_TRUE(bullet->Has(EntityFlags::Active));
    EXPECT_TRUE(bullet->Has(EntityFlags::High));
    // 100 frames of 10 ms at 0.8 units per ms make 800 units, from 500 to 1300.
    for (int frame = 0; frame < 100; ++frame)
    {
        bullet->Update(10.0f);
    }
    EXPECT_NEAR(bullet->position.x, 1300.0f, 1e-2f);
    EXPECT_FALSE(bullet->Has(EntityFlags::Dead)) << "an age of exactly 1000 ms is not past it";
    bullet->Update(10.0f);
    EXPECT_TRUE(bullet->Has(EntityFlags::Dead));
    // This update destroys the dead bullet, so `bullet` must not be used after it.
    entities.Update(10.0f);
    EXPECT_TRUE(entities.GetEntities().empty());
}

TEST_F(CombatTest, ABulletWithoutItsPicturesStillFliesAndDies)
{
    content.Unload();
    auto robot = Robot(0, {500.0f, 500.0f});
    robot->Fire({0.0f, -0.8f});
    EntityManager& entities = *arena.GetEntityManager();
    entities.Update(0.0f);
    ASSERT_EQ(entities.GetEntities().size(), 1u);
    // The bullet is past its 1000 ms after 101 frames; one more gives the manager an update to
    // remove it.
    for (int frame = 0; frame < 102; ++frame)
    {
        entities.Update(10.0f);
    }
    EXPECT_TRUE(entities.GetEntities().empty());
}

TEST_F(CombatTest, ARobotGoneWhileItsBulletFliesAndItsHitIsQueuedIsNeverReadAgain)
{
    folder.Write("Config/CommentatorSounds.ini", "[PlayerTakesDamage]\nPHSkjut = 2\n");
    arena.SetRules(std::make_unique<GamePlay>(*arena.GetScene()));
    GamePlay& rules = *arena.matchRules;
    rules.Init();
    EntityManager& entities = *arena.GetEntityManager();
    auto* shooter = static_cast<Player*>(entities.AddEntity(Robot(2, {400.0f, 540.0f})));
    // The victim stands 50 units higher than the shooter because bullets start 50 units above the
    // robot that fires: this one flies level at 490.
    auto* victim = static_cast<Player*>(entities.AddEntity(Robot(0, {600.0f, 490.0f})));
    // The leaving robot is itself hit first, so that an event with its number waits in the queue
    // while it is destroyed.
    Touch(*shooter, Shot(victim));
    shooter->Fire({0.8f, 0.0f});
    ASSERT_EQ(rules.QueuedEvents().size(), 1u);

    // The shooter leaves as a menu robot does; the next entity update destroys it.
    shooter->Deactivate();
    shooter->flags |= EntityFlags::Dead;
    entities.Update(10.0f);
    const auto& left = entities.GetEntities();
    ASSERT_EQ(std::count_if(left.begin(), left.end(),
                            [](Entity* entity) { return dynamic_cast<Player*>(entity); }),
              1);
    // The bullet needs about 25 frames for the 200 units at 8 units a frame, so 40 are enough.
    for (int frame = 0; frame < 40 && victim->energy == 10.0f; ++frame)
    {
        entities.Update(10.0f);
    }
    EXPECT_FLOAT_EQ(victim->energy, 7.5f) << "the bullet of a robot that is gone still hits";
    // The queued event is handled only now, after its sender is gone, so the commentator has to
    // manage with the number stored in it.
    rules.Update(10.0f);
    const CommentatorClip* clip = rules.GetCommentator()->CurrentClip();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->playerNumber, 2) << "the hit of the robot that is gone is commented";
}
} // namespace
