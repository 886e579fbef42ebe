#pragma once

#include "players/PlayerState.h"

#include <SFML/System/Vector2.hpp>
#include <optional>

// What a robot's controller did since the last frame: mouse counts and button levels.
struct ControllerFrame
{
    long long dx = 0; // right is positive
    long long dy = 0; // down is positive
    bool left = false;
    bool right = false;
};

// What the rules ask of the robot's pictures. A passing form (folding, unfolding, a shot,
// a burst) lasts until its animation has played to the end; a missing animation is over at
// once, so that a robot never sticks in a form. The entity answers from its sprites; a
// simulation answers as it likes.
class FormAnimations
{
public:
    // The animation of the passing form the robot is in has played to its end.
    virtual bool CurrentOver() = 0;
    // The burst that starts now, as a ball or as a turret, facing along `facing`, has
    // nothing to play.
    virtual bool BurstMissing(bool asBall, sf::Vector2f facing) = 0;

protected:
    ~FormAnimations() = default;
};

// What happened in one frame, in the order the robot shows it.
struct RobotEvents
{
    // What the form's own step did, before the controller was read.
    enum class FormStep
    {
        None,
        Entered,      // came into play as a resting ball
        Resting,      // a ball that did not move last frame
        Rolling,      // a ball that moved last frame
        BecameTurret, // facing `formFacing`
        BecameBall,
        ShotOver,
        ExplosionOver, // the burst has played: out of play
        Reawakened,    // an inactive robot updated again rolls on
    };
    enum class Transformation
    {
        None,
        Folding,   // ball to turret
        Unfolding, // turret to ball
    };

    bool beganExploding = false;
    bool burstAsBall = false;
    sf::Vector2f burstFacing;
    FormStep formStep = FormStep::None;
    sf::Vector2f formFacing;
    bool controllerRead = false;
    bool rolled = false; // the ball now faces `rollFacing`
    sf::Vector2f rollFacing;
    bool turretTurned = false; // the turret now faces `aim`
    sf::Vector2f aim;
    Transformation transformation = Transformation::None;
    bool fired = false; // a bullet leaves `muzzle` with `bulletVelocity` (units per ms)
    sf::Vector2f muzzle;
    sf::Vector2f bulletVelocity;
};

// A robot's rules without any picture or sound: a ball that rolls where its controller
// pushes it, folds into a turret that arms and fires with fast flicks, bounces off other
// robots with its energy as weight, and explodes when its energy is gone. A plain value:
// copy it and step the copy to look ahead.
class Robot
{
public:
    // One frame of `frameTime` milliseconds; without a controller the robot only drifts.
    RobotEvents Step(const std::optional<ControllerFrame>& controller, float frameTime,
                     FormAnimations& animations);
    // Back into play: the next step makes it a resting ball with fresh energy.
    void Enter();
    void LeavePlay() { playerState = PlayerState::Inactive; }
    // The robot a menu robot becomes in the match: the same form, energy and settings,
    // at rest, without its turret bonus or idle time.
    Robot IntoMatch() const;

    // A bullet's hit: the robot's own bullet damage plus the shooter's bonus, kept
    // within 1 … maxEnergy.
    void TakeHit(float shootersBonus);
    void FallIntoDeathZone() { energy = 0.0f; }
    // Two elastic balls whose masses are their energies; the robot leaves along the line
    // from where `other` stood. Only robots that came closing on each other bounce: false,
    // and nothing changes, when they rested or moved apart, or when neither has any mass.
    bool BounceOff(const Robot& other);

    // Settings.
    float maxSpeed = 0.0f;     // view units per second
    float acceleration = 0.0f; // per mouse count
    float deceleration = 0.0f; // share of the velocity lost per frame
    float towerFriction = 5.0f;
    int shootThreshold = 0; // mouse counts a flick must pass
    int maxEnergy = 0;
    float bulletDamage = 0.0f;
    sf::Vector2f muzzleOffset{0.0f, 50.0f};

    // State.
    PlayerState playerState = PlayerState::Ball;
    sf::Vector2f position;
    sf::Vector2f homePosition; // where the robot stood when its controller was last read
    float energy = 10.0f;
    float mass = 10.0f;
    sf::Vector2f velocity;        // view units per second
    sf::Vector2f carriedVelocity; // handed from one frame to the next; bounces write it
    // The velocity handed into this frame: the motion that brought the robot to where its
    // mask stands, or the one a bounce gave it since.
    sf::Vector2f arrivalVelocity;
    bool bounced = false;
    float speedFactor = 1.0f;
    float turretBonus = 0.0f;
    float idleTime = 0.0f; // seconds
    bool inactive = false; // the controller has not moved for more than 5 seconds

private:
    // Whether the two came closing on each other along the line between the places where
    // they stood when their controllers were last read, where their masks touch.
    bool ClosingOn(const Robot& other) const;
    void StartExplosionWhenEmpty(FormAnimations& animations, RobotEvents& events);
    void StepForm(float frameTime, FormAnimations& animations, RobotEvents& events);
    void StepPassingForm(PlayerState next, RobotEvents::FormStep step, float frameTime,
                         FormAnimations& animations, RobotEvents& events);
    void BrakeAndMove(float frameTime);
    void ReadController(const ControllerFrame& controller, float frameTime, RobotEvents& events);
    void CountIdleTime(bool moved, float frameTime);
    void RollBall(const ControllerFrame& controller, sf::Vector2f motion, float frameTime,
                  RobotEvents& events);
    void AimTurret(const ControllerFrame& controller, sf::Vector2f motion, RobotEvents& events);
    void FireTurret(const ControllerFrame& controller, sf::Vector2f motion, RobotEvents& events);
    void Unfold(RobotEvents& events);
    void KeepOnScreen();
    bool BeyondThreshold(sf::Vector2f motion) const;
};
