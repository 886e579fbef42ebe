#pragma once

#include "players/PlayerState.h"
#include "world/AnimatedEntity.h"
#include "world/CollisionMap.h"

#include <SFML/Audio/Sound.hpp>
#include <memory>
#include <optional>
#include <string>

class HealthBar;
struct MouseState;
class SpriteAnimation;

// A robot steered by one mouse: a ball that rolls where the mouse pushes it, folds into
// a turret that aims and fires with mouse flicks, and explodes when its energy is gone.
class Player : public AnimatedEntity, public CollisionMap
{
public:
    // The robot as made, before its definition is read: in Ball form, facing east, with
    // energy 10 and `mask` (not owned) as its collision mask, pivot (25, 25).
    Player(sf::Vector2f position, std::uint32_t flags, BaseState* state, const CollisionMask* mask,
           MouseState* mouse);
    // The match copy of a menu robot. It keeps the robot's form, energy, facing and
    // settings, starts at rest, and takes the health bar over: from now on the bar shows
    // the copy and belongs to it until a GUI manager takes it.
    Player(Player& menuRobot);
    Player& operator=(const Player&) = delete;
    ~Player() override;

    void Update(float dt) override;
    void Draw(float dt) override;
    void OnActivate() override;
    void OnDeactivate() override;
    virtual void HandleInput(const float& dt);
    void OnCollision(Entity* other) override;

    void TransformToBall();
    // Shoots one bullet with `bulletVelocity`, in view units per millisecond.
    void Fire(sf::Vector2f bulletVelocity);
    // A bullet hit: effect, event for the match rules, energy down within 1 … maxEnergy.
    void TakeDamage(float amount);

    // The bar and its ownership: a new robot owns its bar; the match copy takes it over;
    // the play state hands it to its GUI manager.
    void SetHealthBar(std::unique_ptr<HealthBar> bar);
    std::unique_ptr<HealthBar> ReleaseHealthBar();
    HealthBar* GetHealthBar() const { return healthBar; }

    void SetSounds(const sf::SoundBuffer* fireBuffer, const sf::SoundBuffer* transformBuffer);

    float maxSpeed = 0.0f;
    float acceleration = 0.0f;
    float deceleration = 0.0f;
    float towerFriction = 5.0f;
    int shootThreshold = 0;
    int maxEnergy = 0;
    float mass = 10.0f;
    sf::Vector2f muzzleOffset{0.0f, 50.0f};
    bool inactive = false; // the mouse has not moved for more than 5 seconds
    std::string victoryName = "Unknown";
    int playerNumber = 0;
    bool bounced = false;
    float idleTime = 0.0f; // seconds
    MouseState* mouse;     // not owned, may be none
    int lastMouseX = 0;
    int lastMouseY = 0;
    sf::Vector2f velocity;        // view units per second
    sf::Vector2f carriedVelocity; // handed from one frame to the next; bounces write it
    sf::Vector2f mouseDirection;
    PlayerState playerState = PlayerState::Ball;
    // Made only with a sound to play: a sound object needs a sound device.
    std::optional<sf::Sound> fireSound;
    std::optional<sf::Sound> transformSound;
    std::unique_ptr<SpriteAnimation> circleAnimation; // may be none
    float speedFactor = 1.0f;
    float turretBonus = 0.0f;
    float bulletDamage = 0.0f;
    std::string fireAnimation;
    std::string towerAnimation;
    std::string transformationAnimation;
    std::string walkingAnimation;
    std::string explosionTowerAnimation;
    std::string explosionBallAnimation;
    std::string idleBallAnimation;

private:
    bool Finished(const std::string& name);
    void Play(const std::string& name, int playDirection);
    void StartExplosionWhenEmpty();
    void StepState(const float& dt);
    void BrakeAndMove(const float& dt);
    void KeepOnScreen();
    void ShowWhereItIs(const float& dt);
    void RollBall(float motionLength, const float& dt);
    void AimTurret(sf::Vector2f motion, float motionLength);
    void FireTurret(sf::Vector2f motion, float motionLength);
    void ShowEffect(const std::string& name);
    void BounceOff(const Player& robot);

    HealthBar* healthBar = nullptr;            // the bar shown; not owned
    std::unique_ptr<HealthBar> ownedHealthBar; // while no GUI manager holds it
};

// Makes robot `playerNumber` from section "Player<n>" of Config/Players/Players.ini, with
// its animations, health bar and sounds, steered by mouse `mouseNumber`.
std::unique_ptr<Player> LoadPlayer(std::uint32_t flags, int playerNumber, int mouseNumber,
                                   sf::Vector2f position, BaseState& state);
