/*
 * Advances one robot by one frame and reports what its pictures have to show. Step starts from
 * carriedVelocity, brakes it, lets an empty robot begin to explode, runs the step of the current
 * form, then applies the controller and hands the velocity on in carriedVelocity. A stage that
 * changes playerState does so for the later stages of the same frame too. BounceOff works between
 * steps: it writes carriedVelocity and sets bounced, which the next Step uses up. The caller's
 * FormAnimations tells when a passing form has played out.
 */
#include "players/Robot.h"

#include <cmath>

namespace
{
using FormStep = RobotEvents::FormStep;

float Length(sf::Vector2f v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

sf::Vector2f Normalized(sf::Vector2f v)
{
    const float length = Length(v);
    return length == 0.0f ? v : v / length;
}

sf::Vector2f ClampLength(sf::Vector2f v, float limit)
{
    return Length(v) > limit ? Normalized(v) * limit : v;
}

// The lower limit is 1, not 0, so with a maxEnergy of at least 1 a hit cannot empty a robot: 12
// energy less 15 gives -3, which becomes 1.
void KeepInRange(float& energy, int maxEnergy)
{
    if (energy > static_cast<float>(maxEnergy))
    {
        energy = static_cast<float>(maxEnergy);
    }
    else if (energy < 1.0f)
    {
        energy = 1.0f;
    }
}

// The screen the robot stays on, in view units.
constexpr float ScreenWidth = 1920.0f;
constexpr float ScreenHeight = 1080.0f;
} // namespace

RobotEvents Robot::Step(const std::optional<ControllerFrame>& controller, float frameTime,
                        FormAnimations& animations)
{
    RobotEvents events;
    arrivalVelocity = carriedVelocity;
    velocity = carriedVelocity;
    velocity -= velocity * deceleration;
    // Mass follows the energy at the start of the step, so energy gained further down weighs in
    // from the next one. An energy of 50 gives 0.5.
    mass = energy / 100.0f;
    StartExplosionWhenEmpty(animations, events);
    StepForm(frameTime, animations, events);
    if (controller && playerState != PlayerState::Inactive)
    {
        ReadController(*controller, frameTime, events);
    }
    KeepOnScreen();
    bounced = false;
    carriedVelocity = velocity;
    return events;
}

void Robot::Enter()
{
    playerState = PlayerState::Entering;
    energy = 10.0f;
    towerFriction = 5.0f;
}

Robot Robot::IntoMatch() const
{
    Robot copy = *this;
    copy.velocity = sf::Vector2f();
    // Step starts from this one, so clearing velocity alone would not bring the copy to rest.
    copy.carriedVelocity = sf::Vector2f();
    copy.arrivalVelocity = sf::Vector2f();
    copy.bounced = false;
    copy.turretBonus = 0.0f;
    copy.idleTime = 0.0f;
    copy.inactive = false;
    return copy;
}

void Robot::TakeHit(float shootersBonus)
{
    energy -= bulletDamage + shootersBonus;
    KeepInRange(energy, maxEnergy);
}

bool Robot::ClosingOn(const Robot& other) const
{
    const sf::Vector2f apart = homePosition - other.homePosition;
    // The masks stand where the robots were when this frame began, so what brought them
    // together is the motion they came with, not what their mice make of it now.
    const sf::Vector2f relative = arrivalVelocity - other.arrivalVelocity;
    // A negative dot product means closing: with this robot at x 0, the other at x 100 and a
    // relative speed of 50, it is -100 * 50 = -5000. Swapping the robots flips both vectors and
    // gives the same answer.
    return apart.x * relative.x + apart.y * relative.y < 0.0f;
}

// Reads the other robot but changes only this one, so a pair needs a call on each. Velocity, mass
// and homePosition stay untouched, so the second call still computes from the values before the
// bounce.
bool Robot::BounceOff(const Robot& other)
{
    // Robots that rest against each other or roll apart do not bounce: a bounce would drop
    // the motion that takes them apart, and they would stick together for good. A robot
    // that rolled into the other bounces even if its mouse pulls it back as they touch.
    if (!ClosingOn(other))
    {
        return false;
    }
    // Masses of 0.3 and 0.1 give both velocities below a factor of 0.5.
    const float m1 = mass;
    const float m2 = other.mass;
    // Applied to whole vectors.
    const sf::Vector2f u =
        (m1 - m2) / (m1 + m2) * velocity + 2.0f * m2 / (m1 + m2) * other.velocity;
    // Two robots without mass (both exploding) have no bounce to speak of.
    if (!std::isfinite(u.x) || !std::isfinite(u.y))
    {
        return false;
    }
    bounced = true;
    // Only the length of the elastic result is used; the direction is the line away from the other
    // robot. It goes into carriedVelocity because Step overwrites velocity from there.
    carriedVelocity = Normalized(position - other.homePosition) * Length(u);
    return true;
}

void Robot::StartExplosionWhenEmpty(FormAnimations& animations, RobotEvents& events)
{
    // Exploding and Inactive are left out, or a robot whose energy stays at 0 would begin its
    // burst anew in every step.
    if (energy > 0.0f || playerState == PlayerState::Exploding ||
        playerState == PlayerState::Inactive)
    {
        return;
    }
    events.beganExploding = true;
    events.burstAsBall =
        playerState == PlayerState::Ball || playerState == PlayerState::BallToTower;
    events.burstFacing = velocity;
    playerState = PlayerState::Exploding;
    // The burst starts from its first frame, so it is over at once only when it is missing.
    if (animations.BurstMissing(events.burstAsBall, events.burstFacing))
    {
        events.formStep = FormStep::ExplosionOver;
        playerState = PlayerState::Inactive;
    }
}

void Robot::StepForm(float frameTime, FormAnimations& animations, RobotEvents& events)
{
    switch (playerState)
    {
    case PlayerState::Entering:
        homePosition = position;
        velocity = sf::Vector2f();
        playerState = PlayerState::Ball;
        events.formStep = FormStep::Entered;
        break;
    case PlayerState::Ball:
        // ReadController sets homePosition just before the ball rolls, so this distance is what
        // the last roll covered. The ball's motion itself is applied in RollBall, not here.
        events.formStep =
            Length(position - homePosition) < 0.2f ? FormStep::Resting : FormStep::Rolling;
        break;
    case PlayerState::BallToTower:
        StepPassingForm(PlayerState::Tower, FormStep::BecameTurret, frameTime, animations, events);
        events.formFacing = velocity;
        break;
    case PlayerState::TowerToBall:
        StepPassingForm(PlayerState::Ball, FormStep::BecameBall, frameTime, animations, events);
        break;
    case PlayerState::Tower:
    case PlayerState::TowerArmed:
        BrakeAndMove(frameTime);
        break;
    case PlayerState::TowerFiring:
        StepPassingForm(PlayerState::Tower, FormStep::ShotOver, frameTime, animations, events);
        break;
    case PlayerState::Exploding:
        // In the step that begins the burst, StartExplosionWhenEmpty has already asked whether
        // there is anything to play, so the end is first checked one step later.
        if (!events.beganExploding && animations.CurrentOver())
        {
            events.formStep = FormStep::ExplosionOver;
            playerState = PlayerState::Inactive;
        }
        break;
    case PlayerState::Inactive:
        // Reached only by a robot that burst this very frame (it stays out) or by one that
        // is updated while out of play (it rolls on).
        if (events.formStep != FormStep::ExplosionOver)
        {
            playerState = PlayerState::Ball;
            events.formStep = FormStep::Reawakened;
        }
        break;
    }
}

// The new form is in force before the controller is read, so a robot that becomes a turret here
// can already aim in the same step.
void Robot::StepPassingForm(PlayerState next, RobotEvents::FormStep step, float frameTime,
                            FormAnimations& animations, RobotEvents& events)
{
    BrakeAndMove(frameTime);
    if (animations.CurrentOver())
    {
        playerState = next;
        events.formStep = step;
    }
}

void Robot::BrakeAndMove(float frameTime)
{
    // Comes on top of the braking in Step: with deceleration 0.1 and towerFriction 5, a speed of
    // 100 drops to 90 there and to 45 here. A product above 1 would reverse the motion.
    velocity -= velocity * deceleration * towerFriction;
    velocity = ClampLength(velocity, maxSpeed);
    position += velocity * frameTime / 1000.0f;
}

void Robot::ReadController(const ControllerFrame& controller, float frameTime, RobotEvents& events)
{
    events.controllerRead = true;
    // Motion since the last step, in mouse counts; after a bounce it is dropped.
    const ControllerFrame read =
        bounced ? ControllerFrame{0, 0, controller.left, controller.right} : controller;
    CountIdleTime(read.dx != 0 || read.dy != 0, frameTime);
    const sf::Vector2f motion(static_cast<float>(read.dx), static_cast<float>(read.dy));
    homePosition = position;
    switch (playerState)
    {
    case PlayerState::Ball:
        RollBall(read, motion, frameTime, events);
        break;
    case PlayerState::Tower:
        AimTurret(read, motion, events);
        break;
    case PlayerState::TowerArmed:
        FireTurret(read, motion, events);
        break;
    case PlayerState::TowerFiring:
        if (read.left)
        {
            Unfold(events);
        }
        break;
    default:
        break;
    }
}

void Robot::CountIdleTime(bool moved, float frameTime)
{
    // Motion restarts the count but does not lower the inactive flag; once set, the flag stops the
    // count as well.
    if (moved)
    {
        idleTime = 0.0f;
    }
    else if (!inactive)
    {
        idleTime += frameTime / 1000.0f;
        inactive = idleTime > 5.0f;
    }
}

void Robot::RollBall(const ControllerFrame& controller, sf::Vector2f motion, float frameTime,
                     RobotEvents& events)
{
    const float length = Length(motion);
    const sf::Vector2f along = length != 0.0f ? motion / length : sf::Vector2f();
    velocity += along * (length * acceleration) * speedFactor;
    events.rolled = true;
    events.rollFacing = velocity;
    velocity = ClampLength(velocity, maxSpeed);
    position += velocity * frameTime / 1000.0f;
    if (controller.left)
    {
        playerState = PlayerState::BallToTower;
        events.transformation = RobotEvents::Transformation::Folding;
    }
    if (controller.right)
    {
        energy += 10.0f;
    }
}

void Robot::AimTurret(const ControllerFrame& controller, sf::Vector2f motion, RobotEvents& events)
{
    if (Length(motion) > 1.0f)
    {
        events.turretTurned = true;
        events.aim = motion;
    }
    if (BeyondThreshold(motion))
    {
        playerState = PlayerState::TowerArmed;
    }
    if (controller.left)
    {
        Unfold(events);
    }
}

void Robot::FireTurret(const ControllerFrame& controller, sf::Vector2f motion, RobotEvents& events)
{
    if (controller.left)
    {
        Unfold(events);
        return;
    }
    // Arming and firing take one read each, so a fast motion lasting two frames arms in the first
    // and fires in the second. A slow motion leaves the turret armed.
    if (BeyondThreshold(motion))
    {
        // Normalized so that the bullet's speed does not depend on the flick: a motion of (30, 40)
        // gives an aim of (0.6, 0.8) and a bullet velocity of (0.48, 0.64).
        const sf::Vector2f aim = Normalized(motion);
        events.turretTurned = true;
        events.aim = aim;
        events.fired = true;
        events.muzzle = position - muzzleOffset;
        events.bulletVelocity = aim * 0.8f;
        playerState = PlayerState::TowerFiring;
    }
}

void Robot::Unfold(RobotEvents& events)
{
    playerState = PlayerState::TowerToBall;
    events.transformation = RobotEvents::Transformation::Unfolding;
}

bool Robot::BeyondThreshold(sf::Vector2f motion) const
{
    return Length(motion) > static_cast<float>(shootThreshold);
}

// Only the position is held; the velocity stays, so a robot pushed against an edge keeps its
// speed.
void Robot::KeepOnScreen()
{
    if (position.y > ScreenHeight)
        position.y = ScreenHeight;
    else if (position.y < 0.0f)
        position.y = 0.0f;
    if (position.x > ScreenWidth)
        position.x = ScreenWidth;
    else if (position.x < 0.0f)
        position.x = 0.0f;
}
