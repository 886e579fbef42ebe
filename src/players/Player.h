#pragma once

#include "players/Robot.h"
#include "world/AnimatedEntity.h"
#include "world/CollisionMap.h"

#include <SFML/Audio/Sound.hpp>
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

class HealthBar;
class PlayerMark;
namespace sf
{
class RenderTarget;
}
struct EnergyReading;
struct MouseState;
class SpriteAnimation;

// A robot steered by one mouse, in the arena: its rules (`core`) get the mouse's motion of
// each frame, and what they report becomes animations, sounds, bullets and effects.
// The entity's place and energy are what the world sees; the core works on a copy of them
// that is brought in before and written back after each of its steps.
class Player : public AnimatedEntity, public CollisionMap, private FormAnimations
{
public:
    // The robot as made, before its definition is read: in Ball form, facing east, with
    // energy 10 and `mask` (not owned) as its collision mask, pivot (25, 25).
    Player(sf::Vector2f position, std::uint32_t flags, Scene* scene, const CollisionMask* mask,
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
    void OnCollision(Entity* other) override;

    // Shoots one bullet from the muzzle with `bulletVelocity`, in view units per millisecond.
    void Fire(sf::Vector2f bulletVelocity);
    // A bullet of another robot's hit: effect, event for the match rules, energy down by
    // the robot's bullet damage plus the shooter's bonus, within 1 … maxEnergy.
    void TakeHit(float shootersBonus);
    // The robot has rolled off the safe part of the platform: its energy is gone.
    void FallOffThePlatform();
    // A power-up's energy, without limit.
    void GainEnergy(float amount);

    // The bar has one owner: a new robot owns its bar; the match copy takes it over; the
    // play state hands it to its GUI manager. The robot keeps writing the energy the bar
    // shows into a reading they share, so either may go first.
    void SetHealthBar(std::unique_ptr<HealthBar> bar);
    std::unique_ptr<HealthBar> ReleaseHealthBar();
    // The bar while the robot owns it, else none.
    HealthBar* GetHealthBar() const { return healthBar.get(); }

    void SetSounds(const sf::SoundBuffer* fireBuffer, const sf::SoundBuffer* transformBuffer);

    // Whether a computer player steers the robot: its mark, and its bar's, say so.
    void ShowAsBot(bool bot);
    bool ShownAsBot() const;
    // The robot's mark over its middle, on ball and turret alike; nothing without a mark.
    void DrawMark(sf::RenderTarget& target);
    const PlayerMark* GetMark() const { return mark.get(); }
    // The mark drawn over the robot from now on; none draws nothing.
    void SetMark(std::unique_ptr<PlayerMark> newMark);

    Robot core; // the rules: settings, form, motion and energy
    std::string victoryName = "Unknown";
    int playerNumber = 0;
    MouseState* mouse; // not owned, may be none
    int lastMouseX = 0;
    int lastMouseY = 0;
    // Made only with a sound to play: a sound object needs a sound device.
    std::optional<sf::Sound> fireSound;
    std::optional<sf::Sound> transformSound;
    std::unique_ptr<SpriteAnimation> circleAnimation; // may be none
    std::string fireAnimation;
    std::string towerAnimation;
    std::string transformationAnimation;
    std::string walkingAnimation;
    std::string explosionTowerAnimation;
    std::string explosionBallAnimation;
    std::string idleBallAnimation;

private:
    bool CurrentOver() override;
    bool BurstMissing(bool asBall, sf::Vector2f facing) override;
    bool Finished(const std::string& name);
    void Play(const std::string& name, int playDirection);
    std::optional<ControllerFrame> ReadMouse() const;
    // The core works on the entity's place and energy between these two.
    void BringIntoCore();
    void TakeFromCore();
    void Show(const RobotEvents& events);
    void ShowExplosion(const RobotEvents& events);
    void ShowFormStep(const RobotEvents& events);
    void ShowControllerMoves(const RobotEvents& events);
    void ShowWhereItIs(float dt);
    void ShowEffect(const std::string& name);
    void SpawnBullet(sf::Vector2f from, sf::Vector2f bulletVelocity);
    void ShowEnergy();

    std::shared_ptr<EnergyReading> energyShown; // read by the bar, wherever it lives
    std::unique_ptr<HealthBar> healthBar;       // while no GUI manager holds it
    std::unique_ptr<PlayerMark> mark;           // may be none
};

// Makes robot `playerNumber` from section "Player<n>" of Config/Players/Players.ini, with
// its animations, health bar and sounds, steered by mouse `mouseNumber`.
std::unique_ptr<Player> LoadPlayer(std::uint32_t flags, int playerNumber, int mouseNumber,
                                   sf::Vector2f position, Scene& scene);
// Reads every player definition and the files they name, so that robots that join later
// have their copies even when the files have gone before the first of them joins.
void ReadPlayerDefinitions(std::ostream& out = std::cout);
