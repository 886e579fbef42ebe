// The robot's rules on their own, without a window, pictures or mice: rolling, braking,
// the turret's forms, arming and firing, bounces, energy and explosions.
#include "players/Robot.h"

#include <gtest/gtest.h>
#include <string>

namespace
{
using FormStep = RobotEvents::FormStep;
using Transformation = RobotEvents::Transformation;

// Pictures whose passing forms last as long as the test says.
class TestAnimations : public FormAnimations
{
public:
    bool CurrentOver() override { return over; }
    bool BurstMissing(bool asBall, sf::Vector2f facing) override
    {
        burstAsBall = asBall;
        burstFacing = facing;
        return burstMissing;
    }

    // Stays as set from step to step: once true, the next passing form ends as well unless the
    // test sets it back.
    bool over = false;
    bool burstMissing = false;
    bool burstAsBall = false;
    sf::Vector2f burstFacing;
};

// A robot as the game's test definition makes it, standing mid-screen.
Robot MadeRobot()
{
    Robot robot;
    robot.maxSpeed = 1000.0f;
    robot.acceleration = 2.0f;
    robot.deceleration = 0.0f;
    robot.shootThreshold = 30;
    robot.maxEnergy = 10;
    robot.bulletDamage = 2.5f;
    // Both places start alike. A step moves position, while homePosition keeps where the frame
    // began, which is also the place bounces are measured from.
    robot.position = robot.homePosition = {960.0f, 540.0f};
    return robot;
}

ControllerFrame Moved(long long dx, long long dy)
{
    // The two flags are the left and the right button, in that order; both are up here.
    return ControllerFrame{dx, dy, false, false};
}

ControllerFrame Clicked()
{
    return ControllerFrame{0, 0, true, false};
}

class RobotTest : public ::testing::Test
{
protected:
    // Times are in milliseconds and velocities in pixels a second, so the default 10 ms move a
    // robot by a hundredth of its velocity.
    RobotEvents Step(const ControllerFrame& controller, float frameTime = 10.0f)
    {
        return robot.Step(controller, frameTime, pictures);
    }

    // GoogleTest builds the fixture anew for each test but not for each row of a table, so a loop
    // whose rows must not affect each other calls MadeRobot() again.
    Robot robot = MadeRobot();
    TestAnimations pictures;
};

TEST_F(RobotTest, MotionPushesTheBallAlongItsDirectionUpToItsTopSpeed)
{
    struct Case
    {
        const char* name;
        long long dx, dy;
        float speedFactor, maxSpeed;
        sf::Vector2f velocity;
    };
    for (const Case& c : {
             // The counts (3, 4) have length 5 and direction (0.6, 0.8); 5 * 2 * 1 gives a speed
             // of 10 and so a velocity of (6, 8).
             Case{"5 counts along (0.6, 0.8), times acceleration 2", 3, 4, 1.0f, 1000.0f, {6, 8}},
             Case{"a speed power doubles the push", 3, 4, 2.0f, 1000.0f, {12, 16}},
             Case{"capped at the top speed", 300, 400, 1.0f, 100.0f, {60, 80}},
             Case{"a top speed of 0 keeps it in place", 40, -25, 1.0f, 0.0f, {0, 0}},
         })
    {
        SCOPED_TRACE(c.name);
        robot = MadeRobot();
        robot.speedFactor = c.speedFactor;
        robot.maxSpeed = c.maxSpeed;
        const RobotEvents events = Step(Moved(c.dx, c.dy));
        EXPECT_TRUE(events.controllerRead);
        EXPECT_TRUE(events.rolled);
        EXPECT_FLOAT_EQ(robot.carriedVelocity.x, c.velocity.x);
        EXPECT_FLOAT_EQ(robot.carriedVelocity.y, c.velocity.y);
        // The push already counts in the frame that reads it: 10 ms at (6, 8) move the robot by
        // (0.06, 0.08).
        EXPECT_FLOAT_EQ(robot.position.x, 960.0f + c.velocity.x / 100.0f);
        EXPECT_FLOAT_EQ(robot.position.y, 540.0f + c.velocity.y / 100.0f);
        EXPECT_EQ(robot.homePosition, sf::Vector2f(960.0f, 540.0f)) << "where it was read";
    }
}

TEST_F(RobotTest, ARollingBallBrakesToRestAndThenShowsItRests)
{
    robot.deceleration = 0.05f;
    robot.carriedVelocity = {100.0f, 0.0f};
    Step(Moved(0, 0));
    EXPECT_FLOAT_EQ(robot.carriedVelocity.x, 95.0f);
    EXPECT_EQ(Step(Moved(0, 0)).formStep, FormStep::Rolling);
    // Ten seconds of frames bring the speed near enough to 0 to count as rest; the test leaves
    // open at which speed Rolling turns into Resting.
    for (int frame = 0; frame < 1000; ++frame)
    {
        Step(Moved(0, 0));
    }
    EXPECT_LT(robot.carriedVelocity.x, 1e-6f);
    EXPECT_EQ(Step(Moved(0, 0)).formStep, FormStep::Resting);
}

TEST_F(RobotTest, ATurretBrakesHarderThanABall)
{
    struct Case
    {
        PlayerState form;
        float kept;
    };
    // 71.25 is the ball's 95 times a further 0.75, and an armed turret brakes just like an unarmed
    // one.
    for (const Case& c : {Case{PlayerState::Ball, 95.0f}, Case{PlayerState::Tower, 71.25f},
                          Case{PlayerState::TowerArmed, 71.25f}})
    {
        robot = MadeRobot();
        robot.deceleration = 0.05f;
        robot.playerState = c.form;
        robot.carriedVelocity = {100.0f, 0.0f};
        // Without a controller no motion can touch the speed, and braking has to go on all the
        // same.
        robot.Step(std::nullopt, 10.0f, pictures);
        EXPECT_NEAR(robot.carriedVelocity.x, c.kept, 1e-3f) << static_cast<int>(c.form);
    }
}

TEST_F(RobotTest, ThePushedRobotStaysOnTheScreen)
{
    struct Case
    {
        sf::Vector2f from, velocity, to;
    };
    // At 900 pixels a second, 10 ms are 9 pixels: (1919, 5) would end at (1928, -4) and (1, 1075)
    // at (-8, 1084). Each axis is held at its own edge, 0 to 1920 across and 0 to 1080 down.
    for (const Case& c :
         {Case{{1919, 5}, {900, -900}, {1920, 0}}, Case{{1, 1075}, {-900, 900}, {0, 1080}}})
    {
        robot = MadeRobot();
        robot.position = c.from;
        robot.carriedVelocity = c.velocity;
        Step(Moved(0, 0));
        EXPECT_EQ(robot.position, c.to);
    }
}

TEST_F(RobotTest, TheLeftButtonFoldsTheBallIntoATurretOnceItsAnimationHasPlayed)
{
    RobotEvents events = Step(Clicked());
    EXPECT_EQ(robot.playerState, PlayerState::BallToTower);
    EXPECT_EQ(events.transformation, Transformation::Folding);

    events = Step(Moved(0, 0));
    EXPECT_EQ(robot.playerState, PlayerState::BallToTower) << "the animation still plays";
    EXPECT_EQ(events.formStep, FormStep::None);

    pictures.over = true;
    // The new turret takes its facing from the carried velocity, so a drift down the screen must
    // give a facing with positive y.
    robot.carriedVelocity = {0.0f, 20.0f};
    events = Step(Moved(0, 0));
    EXPECT_EQ(robot.playerState, PlayerState::Tower);
    EXPECT_EQ(events.formStep, FormStep::BecameTurret);
    EXPECT_EQ(events.formFacing.y > 0.0f, true) << "faces the way it drifted";

    // Left true, it would end the unfolding in the next step, and the check that it still plays
    // would fail.
    pictures.over = false;
    events = Step(Clicked());
    EXPECT_EQ(robot.playerState, PlayerState::TowerToBall);
    EXPECT_EQ(events.transformation, Transformation::Unfolding);
    Step(Moved(0, 0));
    EXPECT_EQ(robot.playerState, PlayerState::TowerToBall);
    pictures.over = true;
    events = Step(Moved(0, 0));
    EXPECT_EQ(robot.playerState, PlayerState::Ball);
    EXPECT_EQ(events.formStep, FormStep::BecameBall);
    // This fixes the order inside Step: the form changes first, and rolling then goes by the new
    // form.
    EXPECT_TRUE(events.rolled) << "a ball again, it rolls in the same frame";
}

TEST_F(RobotTest, OnlyFlicksBeyondTheThresholdArmAndFire)
{
    struct Case
    {
        long long counts;
        bool beyond;
    };
    // The threshold itself is still too little, and size counts, not sign: 30 does not arm, 31 and
    // -31 do.
    for (const Case& c : {Case{30, false}, Case{31, true}, Case{-31, true}, Case{1, false}})
    {
        SCOPED_TRACE(c.counts);
        robot = MadeRobot();
        robot.playerState = PlayerState::Tower;
        RobotEvents events = Step(Moved(c.counts, 0));
        EXPECT_EQ(robot.playerState == PlayerState::TowerArmed, c.beyond);
        // Turning has a lower bar of its own: 30 counts turn the turret without arming it, a
        // single count does neither.
        EXPECT_EQ(events.turretTurned, c.counts > 1 || c.counts < -1) << "turns past one count";
        EXPECT_FALSE(events.fired) << "the first flick only arms";

        // Set by hand, since the rows below the threshold left the turret unarmed and must still
        // be tried on an armed one. The flick now runs along y, so both axes are covered.
        robot.playerState = PlayerState::TowerArmed;
        events = Step(Moved(0, c.counts));
        EXPECT_EQ(events.fired, c.beyond);
        EXPECT_EQ(robot.playerState == PlayerState::TowerFiring, c.beyond);
        if (c.beyond)
        {
            EXPECT_FLOAT_EQ(events.bulletVelocity.y, c.counts > 0 ? 0.8f : -0.8f);
            EXPECT_FLOAT_EQ(events.bulletVelocity.x, 0.0f);
            EXPECT_EQ(events.muzzle, robot.position - robot.muzzleOffset);
        }
    }
}

TEST_F(RobotTest, AShotPlaysOutBeforeTheTurretAimsAgain)
{
    robot.playerState = PlayerState::TowerArmed;
    Step(Moved(40, 0));
    ASSERT_EQ(robot.playerState, PlayerState::TowerFiring);
    EXPECT_FALSE(Step(Moved(40, 0)).fired) << "no second shot while the first plays";
    pictures.over = true;
    EXPECT_EQ(Step(Moved(0, 0)).formStep, FormStep::ShotOver);
    // It goes back to Tower, not TowerArmed, so the next shot takes two flicks again, one to arm
    // and one to fire.
    EXPECT_EQ(robot.playerState, PlayerState::Tower);
}

TEST_F(RobotTest, TheLeftButtonUnfoldsAnArmedOrFiringTurretInsteadOfFiring)
{
    for (const PlayerState form : {PlayerState::TowerArmed, PlayerState::TowerFiring})
    {
        robot = MadeRobot();
        robot.playerState = form;
        // One frame brings both a click and a flick of 40, which alone would fire an armed turret.
        // The click has to win.
        const RobotEvents events = Step(ControllerFrame{40, 0, true, false});
        EXPECT_FALSE(events.fired);
        EXPECT_EQ(events.transformation, Transformation::Unfolding);
        EXPECT_EQ(robot.playerState, PlayerState::TowerToBall);
    }
}

TEST_F(RobotTest, BouncesAreElasticWithEnergyAsMass)
{
    struct Case
    {
        float massA, massB;
        sf::Vector2f velocityA, velocityB;
        float speedA, speedB; // speeds they leave with
    };
    // The speeds follow the elastic formulas for a B at rest: with masses 0.3 and 0.1 and A at
    // 100, A has 100 * 0.2 / 0.4 = 50 left and B gets 100 * 2 * 0.3 / 0.4 = 150. Equal masses swap
    // speeds, so A stops.
    for (const Case& c : {Case{0.1f, 0.1f, {200, 0}, {0, 0}, 0.0f, 200.0f},
                          Case{0.3f, 0.1f, {100, 0}, {0, 0}, 50.0f, 150.0f},
                          Case{0.1f, 0.3f, {100, 0}, {0, 0}, 50.0f, 50.0f}})
    {
        Robot a = MadeRobot();
        Robot b = MadeRobot();
        a.position = a.homePosition = {900.0f, 540.0f};
        b.position = b.homePosition = {940.0f, 540.0f};
        a.mass = c.massA;
        b.mass = c.massB;
        a.velocity = a.arrivalVelocity = c.velocityA;
        b.velocity = b.arrivalVelocity = c.velocityB;
        // BounceOff changes the robot it is called on, so B is given A as it was at the touch and
        // both results come from the same moment.
        const Robot aBefore = a;
        EXPECT_TRUE(a.BounceOff(b));
        EXPECT_TRUE(b.BounceOff(aBefore));
        // Each leaves along the line from the other to itself.
        EXPECT_NEAR(a.carriedVelocity.x, -c.speedA, 1e-3f);
        EXPECT_NEAR(b.carriedVelocity.x, c.speedB, 1e-3f);
        EXPECT_NEAR(a.carriedVelocity.y, 0.0f, 1e-3f);
        EXPECT_TRUE(a.bounced && b.bounced);
    }
}

// Whether two robots close is judged by arrivalVelocity, the motion that brought them together,
// and not by velocity, which may already hold a new push. With A on the left, they close when A's
// x speed is greater than B's.
TEST_F(RobotTest, OnlyRobotsClosingOnEachOtherBounce)
{
    struct Case
    {
        const char* name;
        sf::Vector2f velocityA, velocityB; // how each came to where its mask stands
        bool bounce;
        sf::Vector2f pushA{}; // what A's mouse adds as they touch
    };
    // A stands left of B; both weigh alike.
    for (const Case& c : {
             // The difference of the x speeds decides: 200 - 0, 0 - (-200) and 200 - 100 are above
             // 0 and bounce, 100 - 200 is below. Sliding past gives 0 on x, so the large y speeds
             // do not matter. In the last two rows the push turns 200 into -200 and 0 into 200,
             // yet the outcome follows the arrival speeds.
             Case{"A rolls into B", {200, 0}, {0, 0}, true},
             Case{"B rolls into A", {0, 0}, {-200, 0}, true},
             Case{"A catches up with B", {200, 0}, {100, 0}, true},
             Case{"at an angle, still closing", {100, 100}, {0, 0}, true},
             Case{"both at rest, overlapping", {0, 0}, {0, 0}, false},
             Case{"A rolls away from B", {-200, 0}, {0, 0}, false},
             Case{"B outruns A", {100, 0}, {200, 0}, false},
             Case{"side by side, sliding past each other", {0, 150}, {0, -150}, false},
             Case{"A rolled into B, its mouse pulls it back as they touch",
                  {200, 0},
                  {0, 0},
                  true,
                  {-400, 0}},
             Case{"A rested against B, its mouse pushes it in", {0, 0}, {0, 0}, false, {200, 0}},
         })
    {
        Robot a = MadeRobot();
        Robot b = MadeRobot();
        a.position = a.homePosition = {900.0f, 540.0f};
        b.position = b.homePosition = {940.0f, 540.0f};
        a.mass = b.mass = 0.1f;
        a.arrivalVelocity = c.velocityA;
        b.arrivalVelocity = c.velocityB;
        // The push is left out of arrivalVelocity, which is how the velocities come to differ.
        a.velocity = a.carriedVelocity = c.velocityA + c.pushA;
        b.velocity = b.carriedVelocity = c.velocityB;
        const Robot aBefore = a;
        EXPECT_EQ(a.BounceOff(b), c.bounce) << c.name;
        EXPECT_EQ(b.BounceOff(aBefore), c.bounce) << c.name << ": both or neither";
        EXPECT_EQ(a.bounced && b.bounced, c.bounce) << c.name;
        if (!c.bounce)
        {
            EXPECT_EQ(a.carriedVelocity, c.velocityA + c.pushA) << c.name << ": goes on as it went";
            EXPECT_EQ(b.carriedVelocity, c.velocityB) << c.name;
        }
    }
}

TEST_F(RobotTest, ABounceDropsTheNextMotionButNotTheButtons)
{
    Robot other = MadeRobot();
    // position stays on the robot's own place, so the line between the two can come from
    // homePosition alone.
    other.homePosition = {1000.0f, 540.0f};
    other.velocity = other.arrivalVelocity = {-100.0f, 0.0f};
    robot.mass = other.mass = 0.1f;
    ASSERT_TRUE(robot.BounceOff(other));
    // 500 counts would push by 500 * 2 = 1000 to the right; the -100 taken over from the equally
    // heavy other robot must come through untouched.
    const RobotEvents events = Step(ControllerFrame{500, 0, true, false});
    EXPECT_NEAR(robot.carriedVelocity.x, -100.0f, 1e-3f);
    // One step uses up the mark, so the frame after it takes the mouse's motion again.
    EXPECT_FALSE(robot.bounced);
    EXPECT_EQ(events.transformation, Transformation::Folding);
}

TEST_F(RobotTest, MasslessRobotsDoNotBounce)
{
    // Closing on each other: only the missing mass keeps them from bouncing.
    Robot other = MadeRobot();
    other.position = other.homePosition = robot.position + sf::Vector2f(40.0f, 0.0f);
    // Elastic speeds are divided by the sum of the masses, which is 0 here, so a bounce would have
    // no usable result.
    robot.mass = other.mass = 0.0f;
    robot.velocity = robot.arrivalVelocity = {10.0f, 0.0f};
    EXPECT_FALSE(robot.BounceOff(other));
    EXPECT_FALSE(robot.bounced);
    EXPECT_EQ(robot.carriedVelocity, sf::Vector2f());
}

TEST_F(RobotTest, AHitTakesTheOwnDamagePlusTheBonusWithinOneAndTheMaximum)
{
    struct Case
    {
        float energy, damage, bonus, after;
    };
    // Damage and bonus come off the energy, and the rest is held between 1 and the maximum of 10:
    // 10 - 2.5 - 1 = 6.5, 1.3 - 1 = 0.3 becomes 1, 25 - 2.5 = 22.5 becomes 10. A hit therefore
    // leaves at least 1 and does not empty a robot by itself.
    for (const Case& c : {Case{10.0f, 2.5f, 1.0f, 6.5f}, Case{1.3f, 1.0f, 0.0f, 1.0f},
                          Case{25.0f, 2.5f, 0.0f, 10.0f}, Case{0.0f, 2.5f, 0.0f, 1.0f},
                          Case{5.0f, -20.0f, 0.0f, 10.0f}})
    {
        robot.energy = c.energy;
        robot.bulletDamage = c.damage;
        robot.TakeHit(c.bonus);
        EXPECT_FLOAT_EQ(robot.energy, c.after) << c.energy << " - " << c.damage;
    }
}

TEST_F(RobotTest, TheRightButtonChargesTenPerFrameWithoutLimit)
{
    // Ten frames of 10, on top of the 10 the robot starts with, give 110, far above maxEnergy.
    for (int frame = 0; frame < 10; ++frame)
    {
        Step(ControllerFrame{0, 0, false, true});
    }
    EXPECT_FLOAT_EQ(robot.energy, 110.0f);
    // The weight is worked out inside Step, as a hundredth of the energy; without a controller
    // nothing more is charged.
    robot.Step(std::nullopt, 10.0f, pictures);
    EXPECT_FLOAT_EQ(robot.mass, 1.1f) << "its energy is its weight";
}

TEST_F(RobotTest, EmptyEnergyExplodesInTheFormItIsIn)
{
    struct Case
    {
        PlayerState form;
        bool explodes, asBall;
    };
    // A passing form bursts as the form it is leaving: BallToTower still as a ball, TowerToBall
    // still as a turret. A robot already exploding or out of play does not begin again.
    for (const Case& c :
         {Case{PlayerState::Ball, true, true}, Case{PlayerState::BallToTower, true, true},
          Case{PlayerState::TowerToBall, true, false}, Case{PlayerState::TowerArmed, true, false},
          Case{PlayerState::Exploding, false, false}, Case{PlayerState::Inactive, false, false}})
    {
        SCOPED_TRACE(static_cast<int>(c.form));
        robot = MadeRobot();
        robot.playerState = c.form;
        robot.FallIntoDeathZone();
        robot.carriedVelocity = {0.0f, 100.0f};
        pictures.over = true; // a burst that started this frame is never over at once
        // 50 counts would roll a ball and, being above 30, fire an armed turret, so the check
        // below has something to rule out.
        const RobotEvents events = Step(Moved(50, 0));
        EXPECT_EQ(events.beganExploding, c.explodes);
        if (!c.explodes)
        {
            continue;
        }
        EXPECT_EQ(robot.playerState, PlayerState::Exploding);
        EXPECT_EQ(events.burstAsBall, c.asBall);
        EXPECT_EQ(events.burstFacing, sf::Vector2f(0.0f, 100.0f));
        EXPECT_NE(events.formStep, FormStep::ExplosionOver);
        EXPECT_FALSE(events.fired || events.rolled) << "an exploding robot does not act";

        const RobotEvents over = Step(Moved(0, 0));
        EXPECT_EQ(over.formStep, FormStep::ExplosionOver);
        EXPECT_EQ(robot.playerState, PlayerState::Inactive);
        EXPECT_FALSE(over.controllerRead) << "out of play, the mouse is left unread";
    }
}

TEST_F(RobotTest, AMissingBurstEndsTheRobotInTheFrameItEmpties)
{
    // pictures.over stays false, so the end cannot come from a finished animation; the robot must
    // leave Exploding because there is no burst to wait for.
    pictures.burstMissing = true;
    robot.energy = 0.0f;
    const RobotEvents events = Step(Moved(5, 0));
    EXPECT_TRUE(events.beganExploding);
    EXPECT_EQ(events.formStep, FormStep::ExplosionOver);
    EXPECT_EQ(robot.playerState, PlayerState::Inactive);
    EXPECT_FALSE(events.controllerRead);
}

TEST_F(RobotTest, IdleForExactlyFiveSecondsIsNotYetInactive)
{
    // Two steps of 2500 ms reach the limit of 5000 exactly. A time above it is needed, and 1 ms
    // more is enough.
    Step(Moved(0, 0), 2500.0f);
    Step(Moved(0, 0), 2500.0f);
    EXPECT_FALSE(robot.inactive);
    Step(Moved(0, 0), 1.0f);
    EXPECT_TRUE(robot.inactive);
    // Motion sets idleTime back to 0 but leaves the flag, so a robot once marked stays marked.
    Step(Moved(1, 0));
    EXPECT_EQ(robot.idleTime, 0.0f);
    EXPECT_TRUE(robot.inactive) << "only the menu takes an idle robot away";
}

TEST_F(RobotTest, EnteringPlayMakesAFreshRestingBall)
{
    robot.energy = 3.0f;
    robot.towerFriction = 1.0f;
    robot.playerState = PlayerState::Inactive;
    robot.Enter();
    EXPECT_EQ(robot.energy, 10.0f);
    EXPECT_EQ(robot.towerFriction, 5.0f);
    // Set after Enter, so the rest and the homePosition checked below have to come from the first
    // step, not from Enter.
    robot.carriedVelocity = {50.0f, 0.0f};
    robot.position = {100.0f, 100.0f};
    const RobotEvents events = robot.Step(std::nullopt, 10.0f, pictures);
    EXPECT_EQ(events.formStep, FormStep::Entered);
    EXPECT_EQ(robot.playerState, PlayerState::Ball);
    EXPECT_EQ(robot.homePosition, sf::Vector2f(100.0f, 100.0f));
    EXPECT_EQ(robot.carriedVelocity, sf::Vector2f()) << "enters at rest";
}

TEST_F(RobotTest, TheMatchCopyKeepsFormEnergyAndSettingsButStartsAtRest)
{
    robot.playerState = PlayerState::Tower;
    robot.energy = 17.0f;
    // All three are set because each would matter if left over: carriedVelocity would move the
    // copy, and arrivalVelocity could make it bounce.
    robot.carriedVelocity = robot.velocity = robot.arrivalVelocity = {50.0f, 0.0f};
    robot.turretBonus = 2.0f;
    robot.speedFactor = 1.5f;
    robot.idleTime = 3.0f;
    robot.inactive = true;
    const Robot copy = robot.IntoMatch();
    EXPECT_EQ(copy.playerState, PlayerState::Tower);
    EXPECT_EQ(copy.energy, 17.0f);
    EXPECT_EQ(copy.speedFactor, 1.5f);
    EXPECT_EQ(copy.maxSpeed, robot.maxSpeed);
    EXPECT_EQ(copy.velocity, sf::Vector2f());
    EXPECT_EQ(copy.carriedVelocity, sf::Vector2f());
    EXPECT_EQ(copy.arrivalVelocity, sf::Vector2f()) << "came to its place at rest";
    EXPECT_EQ(copy.turretBonus, 0.0f);
    EXPECT_EQ(copy.idleTime, 0.0f);
    EXPECT_FALSE(copy.inactive);
}

TEST_F(RobotTest, ACopySteppedAheadLeavesTheOriginalAlone)
{
    // A copied robot must share no state with its source, so any member added to Robot has to copy
    // by value for this to hold.
    Robot ahead = robot;
    for (int frame = 0; frame < 5; ++frame)
    {
        ahead.Step(Moved(10, 0), 10.0f, pictures);
    }
    EXPECT_GT(ahead.position.x, robot.position.x);
    EXPECT_EQ(robot.position, sf::Vector2f(960.0f, 540.0f));
    EXPECT_EQ(robot.carriedVelocity, sf::Vector2f());
}
} // namespace
