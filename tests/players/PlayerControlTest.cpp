// A robot driven frame by frame with a mouse record: rolling, braking, the turret's
// arming and firing, the forms it goes through and the explosions.
#include "players/RobotWorld.h"
#include "world/EntityManager.h"

#include <cmath>

namespace
{
using ControlTest = RobotWorld;

TEST_F(ControlTest, MotionPushesTheBallAlongItsDirection)
{
    auto robot = Robot();
    // High enough that the speed limit does not cut the expected 10 units per second.
    robot->core.maxSpeed = 1000.0f;
    Move(3, 4);
    robot->Update(10.0f);
    // 5 counts along (0.6, 0.8), times acceleration 2.
    EXPECT_FLOAT_EQ(robot->core.carriedVelocity.x, 6.0f);
    EXPECT_FLOAT_EQ(robot->core.carriedVelocity.y, 8.0f);
    // Robot velocity is in units per second, unlike a bullet's: 6 * 0.010 s = 0.06.
    EXPECT_FLOAT_EQ(robot->position.x, 960.06f);
    EXPECT_FLOAT_EQ(robot->position.y, 540.08f);
    // With y growing downwards, (6, 8) points about 53 degrees below east, nearer to south-east
    // than to south.
    EXPECT_EQ(robot->direction, "SE");
}

TEST_F(ControlTest, TheRingAndTheBallShowTheRobotWhereItMovedToInTheSameFrame)
{
    auto robot = Robot();
    robot->circleAnimation = content.GetAnimation("particle_pvp", "particle_pvp", &window);
    // The ring's sprite is read in every round below, so a missing animation has to end the test
    // here.
    ASSERT_NE(robot->circleAnimation, nullptr);
    robot->Update(10.0f);
    // Pushed sideways, pushed up, then rolling on by itself: it moves in every frame.
    for (const auto& [dx, dy] : {std::pair{300, 0}, std::pair{0, -200}, std::pair{0, 0}})
    {
        SCOPED_TRACE(std::to_string(dx) + ", " + std::to_string(dy));
        const sf::Vector2f before = robot->position;
        Move(dx, dy);
        robot->Update(10.0f);
        // Without real movement a sprite left at the old place would pass the checks below.
        ASSERT_NE(robot->position, before);
        // The key is the name plus the direction, such as Tower_ and E. It is looked up again in
        // each round, since a push can change both parts.
        const SpriteAnimation* ball = robot->FindAnimation(robot->animationName + robot->direction);
        ASSERT_NE(ball, nullptr);
        EXPECT_EQ(ball->GetSprite()->getPosition(), robot->position);
        EXPECT_EQ(robot->circleAnimation->GetSprite()->getPosition(), robot->position);
    }
}

TEST_F(ControlTest, ASpeedLimitOfZeroKeepsTheBallInPlace)
{
    auto robot = Robot();
    robot->core.maxSpeed = 0.0f;
    // Ten pushes, so that even a small leak past the limit would add up to a visible shift.
    for (int frame = 0; frame < 10; ++frame)
    {
        Move(40, -25);
        robot->Update(10.0f);
    }
    EXPECT_EQ(robot->position, sf::Vector2f(960.0f, 540.0f));
    // The resting picture shows that the animation follows the limited speed and not the mouse,
    // which moves in every frame.
    EXPECT_EQ(robot->animationName, "Rest_");
}

TEST_F(ControlTest, BrakingPerFrameAsBallAndAsTower)
{
    struct Case
    {
        PlayerState form;
        float deceleration;
        float kept;
    };
    // The ball keeps 100 * (1 - 0.05) = 95. The tower keeps 71.25, which is 95 * 0.75 and fits a
    // second braking of 0.05 times a tower friction of 5. Without deceleration nothing is lost.
    for (const Case& c :
         {Case{PlayerState::Ball, 0.05f, 95.0f}, Case{PlayerState::Tower, 0.05f, 71.25f},
          Case{PlayerState::Ball, 0.0f, 100.0f}})
    {
        auto robot = Robot();
        robot->core.deceleration = c.deceleration;
        // The form is set directly, which skips the transformation and any braking during it.
        robot->core.playerState = c.form;
        robot->core.carriedVelocity = {100.0f, 0.0f};
        robot->Update(10.0f);
        EXPECT_NEAR(robot->core.carriedVelocity.x, c.kept, 1e-3f) << static_cast<int>(c.form);
    }
}

TEST_F(ControlTest, IdleForExactlyFiveSecondsIsNotYetInactive)
{
    auto robot = Robot();
    robot->core.idleTime = 0.0f;
    // Two steps of 2500 add up to exactly 5000 as floats, so the limit itself is tested; the 1 ms
    // after it goes past.
    robot->Update(2500.0f);
    robot->Update(2500.0f);
    EXPECT_FALSE(robot->core.inactive);
    robot->Update(1.0f);
    EXPECT_TRUE(robot->core.inactive);
    Move(1, 0);
    robot->Update(10.0f);
    // Motion restarts the idle clock but leaves the inactive mark, which is set once and not
    // withdrawn by the robot itself.
    EXPECT_EQ(robot->core.idleTime, 0.0f);
    EXPECT_TRUE(robot->core.inactive) << "only the menu takes an idle robot away";
}

TEST_F(ControlTest, ThePushedRobotStaysOnTheScreen)
{
    auto robot = Robot(0, {1919.0f, 5.0f});
    // In 10 ms this speed covers 9 units along each axis, which would reach (1928, -4); each
    // coordinate is held at its own edge.
    robot->core.carriedVelocity = {900.0f, -900.0f};
    robot->Update(10.0f);
    EXPECT_EQ(robot->position, sf::Vector2f(1920.0f, 0.0f));
}

TEST_F(ControlTest, TheWholeCycleWithTheLeftButtonReadAsALevel)
{
    auto robot = Robot();
    mouse.left = true;
    robot->Update(10.0f);
    EXPECT_EQ(robot->core.playerState, PlayerState::BallToTower);
    EXPECT_EQ(robot->animationName, "Transform");
    // One animation serves both ways: backwards from ball to tower, forwards from tower to ball.
    EXPECT_EQ(robot->FindAnimation("Transform")->GetDirection(), -1);
    // Released before the tower is reached, because a button still held there would start the way
    // back to the ball.
    mouse.left = false;
    ASSERT_TRUE(UpdateUntil(*robot, PlayerState::Tower));
    // Reached from a standing ball: no velocity, facing east.
    EXPECT_EQ(robot->direction, "E");
    EXPECT_EQ(robot->animationName, "Tower_");

    Move(-31, 0); // one count past the threshold, leftwards: arms and turns the turret
    robot->Update(10.0f);
    EXPECT_EQ(robot->core.playerState, PlayerState::TowerArmed);
    EXPECT_EQ(robot->direction, "W");
    // The second push fires, and its direction, not that of the arming push, turns the turret for
    // the shot.
    Move(0, 31);
    robot->Update(10.0f);
    EXPECT_EQ(robot->core.playerState, PlayerState::TowerFiring);
    EXPECT_EQ(robot->direction, "S");
    EXPECT_EQ(robot->animationName, "Fire_");
    // After the shot the turret is no longer armed: the next one takes two pushes again.
    ASSERT_TRUE(UpdateUntil(*robot, PlayerState::Tower));

    mouse.left = true;
    robot->Update(10.0f);
    EXPECT_EQ(robot->core.playerState, PlayerState::TowerToBall);
    EXPECT_EQ(robot->FindAnimation("Transform")->GetDirection(), 1);
    // Held down, the button folds the ball up again as soon as it is back.
    ASSERT_TRUE(UpdateUntil(*robot, PlayerState::BallToTower));
}

TEST_F(ControlTest, OnlyMotionBeyondTheThresholdArmsAndFires)
{
    // The comparison is strict: 30 counts do nothing, 31 arm or fire.
    for (const int counts : {30, 31})
    {
        auto robot = Robot();
        robot->core.playerState = PlayerState::Tower;
        robot->animationName = "Tower_";
        Move(counts, 0);
        robot->Update(10.0f);
        const bool beyond = counts > robot->core.shootThreshold;
        EXPECT_EQ(robot->core.playerState == PlayerState::TowerArmed, beyond) << counts;

        // Armed by hand, so that firing is also tried with 30 counts, which did not arm the
        // turret.
        robot->core.playerState = PlayerState::TowerArmed;
        const std::size_t before = arena.GetEntityManager()->GetEntities().size();
        Move(0, counts);
        robot->Update(10.0f);
        EXPECT_EQ(robot->core.playerState == PlayerState::TowerFiring, beyond) << counts;
        // A shot waits outside the list until an entity update, so the count cannot change before
        // this one.
        arena.GetEntityManager()->Update(0.0f); // takes in what was added
        EXPECT_EQ(arena.GetEntityManager()->GetEntities().size(), before + (beyond ? 1 : 0))
            << counts;
    }
}

TEST_F(ControlTest, RightButtonAddsTenEnergyPerFrame)
{
    auto robot = Robot();
    mouse.right = true;
    // The gain is per frame, whatever its length: 10 + 10 * 10 = 110. It is not cut to the maximum
    // of 10 that a hit applies.
    for (int frame = 0; frame < 10; ++frame)
    {
        robot->Update(10.0f);
    }
    EXPECT_FLOAT_EQ(robot->energy, 110.0f);
}

TEST_F(ControlTest, EmptyEnergyExplodesInTheFormItIsIn)
{
    struct Case
    {
        PlayerState form;
        const char* burst; // none: no explosion
    };
    // A robot caught in a transformation bursts in the form it was leaving: BallToTower as a ball,
    // TowerToBall as a tower. An inactive robot has nothing left to explode.
    for (const Case& c :
         {Case{PlayerState::Ball, "BallBurst_"}, Case{PlayerState::BallToTower, "BallBurst_"},
          Case{PlayerState::TowerToBall, "TowerBurst_"}, Case{PlayerState::Tower, "TowerBurst_"},
          Case{PlayerState::TowerFiring, "TowerBurst_"}, Case{PlayerState::Inactive, nullptr}})
    {
        auto robot = Robot();
        robot->core.playerState = c.form;
        robot->energy = 0.0f;
        // Moving downwards, so that every burst, a tower's too, has to face south.
        robot->core.carriedVelocity = {0.0f, 100.0f};
        robot->Update(10.0f);
        if (!c.burst)
        {
            EXPECT_NE(robot->core.playerState, PlayerState::Exploding);
            continue;
        }
        EXPECT_EQ(robot->core.playerState, PlayerState::Exploding) << c.burst;
        EXPECT_EQ(robot->animationName, c.burst);
        EXPECT_EQ(robot->direction, "S");
        ASSERT_TRUE(UpdateUntil(*robot, PlayerState::Inactive)) << c.burst;
        // When the burst has run out, the robot is out of play: it no longer collides, and bullets
        // ignore it.
        EXPECT_FALSE(robot->Has(EntityFlags::Active));
        EXPECT_TRUE(robot->Has(EntityFlags::NoCollide));
        EXPECT_TRUE(robot->Has(EntityFlags::BulletIgnored));
        EXPECT_TRUE(robot->Has(EntityFlags::Underlay));
    }
}

TEST_F(ControlTest, MissingAnimationsCountAsFinished)
{
    // Player4's sheet has no transformation, turret, shot or bursts.
    auto robot = Robot(4);
    // Held for one update only, since the tower would otherwise turn back into a ball.
    mouse.left = true;
    robot->Update(10.0f);
    mouse.left = false;
    robot->Update(10.0f);
    EXPECT_EQ(robot->core.playerState, PlayerState::Tower);
    robot->energy = 0.0f;
    // One update is enough to reach Inactive; with a burst to play, the robot would stay in
    // Exploding until it ended.
    robot->Update(10.0f);
    EXPECT_EQ(robot->core.playerState, PlayerState::Inactive);
    EXPECT_FALSE(robot->Has(EntityFlags::Active));
}

TEST_F(ControlTest, ActivationResetsForPlay)
{
    auto robot = Robot();
    robot->energy = 3.0f;
    robot->core.towerFriction = 1.0f;
    // The flags an explosion leaves behind, set by hand here.
    robot->flags |= EntityFlags::BulletIgnored | EntityFlags::Underlay | EntityFlags::NoCollide;
    robot->Deactivate();
    EXPECT_EQ(robot->core.playerState, PlayerState::Inactive);
    robot->Activate();
    EXPECT_EQ(robot->core.playerState, PlayerState::Entering);
    EXPECT_EQ(robot->energy, 10.0f);
    EXPECT_EQ(robot->core.towerFriction, 5.0f);
    // Activate only brings the robot to Entering; the first update makes it a ball.
    robot->Update(10.0f);
    EXPECT_EQ(robot->core.playerState, PlayerState::Ball);
    EXPECT_FALSE(robot->Has(EntityFlags::BulletIgnored | EntityFlags::Underlay));
    // Neither Activate nor this update clears NoCollide, so code that needs the robot to collide
    // again cannot rely on these two calls.
    EXPECT_TRUE(robot->Has(EntityFlags::NoCollide));
}
} // namespace
