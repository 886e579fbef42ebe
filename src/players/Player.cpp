#include "players/Player.h"

#include "Core/BaseState.h"
#include "Core/ContentManager.h"
#include "Core/IniFile.h"
#include "Core/SaturatingInt.h"
#include "gui/GuiManager.h"
#include "gui/HealthBar.h"
#include "gui/SimpleAnimation.h"
#include "input/InputManager.h"
#include "input/MouseState.h"
#include "match/GamePlay.h"
#include "players/Bullet.h"
#include "world/DeathZone.h"
#include "world/EntityManager.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <cmath>

namespace
{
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

void PlaySound(std::optional<sf::Sound>& sound)
{
    if (sound)
    {
        sound->play();
    }
}
} // namespace

Player::Player(sf::Vector2f position, std::uint32_t flags, BaseState* state,
               const CollisionMask* mask, MouseState* robotMouse)
    : AnimatedEntity(position, 0.0f, flags, 0.0f, state),
      CollisionMap(mask, sf::Vector2f(25.0f, 25.0f)), mouse(robotMouse)
{
    homePosition = position;
    this->flags |= EntityFlags::Collides | EntityFlags::Mobile | EntityFlags::Collector;
    direction = "E";
    energy = 10.0f;
    if (mouse)
    {
        lastMouseX = mouse->x;
        lastMouseY = mouse->y;
    }
    SetPosition(position);
}

Player::Player(Player& menuRobot)
    : AnimatedEntity(menuRobot), CollisionMap(menuRobot), maxSpeed(menuRobot.maxSpeed),
      acceleration(menuRobot.acceleration), deceleration(menuRobot.deceleration),
      towerFriction(menuRobot.towerFriction), shootThreshold(menuRobot.shootThreshold),
      maxEnergy(menuRobot.maxEnergy), mass(menuRobot.mass), muzzleOffset(menuRobot.muzzleOffset),
      victoryName(menuRobot.victoryName), playerNumber(menuRobot.playerNumber),
      mouse(menuRobot.mouse), lastMouseX(menuRobot.lastMouseX), lastMouseY(menuRobot.lastMouseY),
      playerState(menuRobot.playerState), speedFactor(menuRobot.speedFactor),
      bulletDamage(menuRobot.bulletDamage), fireAnimation(menuRobot.fireAnimation),
      towerAnimation(menuRobot.towerAnimation),
      transformationAnimation(menuRobot.transformationAnimation),
      walkingAnimation(menuRobot.walkingAnimation),
      explosionTowerAnimation(menuRobot.explosionTowerAnimation),
      explosionBallAnimation(menuRobot.explosionBallAnimation),
      idleBallAnimation(menuRobot.idleBallAnimation)
{
    flags = menuRobot.flags;
    energy = menuRobot.energy;
    animationName = menuRobot.animationName;
    direction = menuRobot.direction;
    SetSounds(menuRobot.fireSound ? menuRobot.fireSound->getBuffer() : nullptr,
              menuRobot.transformSound ? menuRobot.transformSound->getBuffer() : nullptr);
    if (menuRobot.circleAnimation)
    {
        circleAnimation = std::make_unique<SpriteAnimation>(*menuRobot.circleAnimation);
    }
    healthBar = menuRobot.healthBar;
    ownedHealthBar = std::move(menuRobot.ownedHealthBar);
    if (healthBar)
    {
        healthBar->SetPlayer(this);
    }
    SetPosition(position);
}

// The bar is not touched here: a GUI manager that holds it is destroyed before the
// entities, and a bar still owned goes with its robot.
Player::~Player() = default;

void Player::SetSounds(const sf::SoundBuffer* fireBuffer, const sf::SoundBuffer* transformBuffer)
{
    // Without a buffer there is no sound: the robot stays silent.
    for (auto [sound, buffer] :
         {std::pair{&fireSound, fireBuffer}, {&transformSound, transformBuffer}})
    {
        sound->reset();
        if (buffer)
        {
            sound->emplace(*buffer);
            (*sound)->setLoop(false);
            (*sound)->setPitch(1.0f);
            (*sound)->setVolume(100.0f);
        }
    }
}

void Player::SetHealthBar(std::unique_ptr<HealthBar> bar)
{
    ownedHealthBar = std::move(bar);
    healthBar = ownedHealthBar.get();
}

std::unique_ptr<HealthBar> Player::ReleaseHealthBar()
{
    return std::move(ownedHealthBar);
}

void Player::OnActivate()
{
    playerState = PlayerState::Entering;
    energy = 10.0f;
    towerFriction = 5.0f;
}

void Player::OnDeactivate()
{
    playerState = PlayerState::Inactive;
}

bool Player::Finished(const std::string& name)
{
    // A missing (or pictureless) animation never plays, so it counts as over at once:
    // the robot must never be stuck in a form.
    SpriteAnimation* animation = FindAnimation(name);
    return !animation || !animation->GetSprite() || animation->IsFinished();
}

void Player::Play(const std::string& name, int playDirection)
{
    if (SpriteAnimation* animation = FindAnimation(name))
    {
        animation->SetDirection(playDirection);
        animation->Restart();
    }
}

void Player::Update(float dt)
{
    velocity = carriedVelocity;
    velocity -= velocity * deceleration;
    mass = energy / 100.0f;
    SetPosition(position);
    StartExplosionWhenEmpty();
    StepState(dt);
    if (mouse && playerState != PlayerState::Inactive)
    {
        HandleInput(dt);
    }
    KeepOnScreen();
    ShowWhereItIs(dt);
    bounced = false;
    carriedVelocity = velocity;
}

// The ring and the ball follow the robot's move of this frame together.
void Player::ShowWhereItIs(const float& dt)
{
    if (circleAnimation)
    {
        circleAnimation->UpdateAt(position, dt);
    }
    const std::string shown = animationName + direction;
    if (SpriteAnimation* animation = shown.empty() ? nullptr : FindAnimation(shown))
    {
        animation->UpdateAt(position, dt);
    }
}

void Player::StartExplosionWhenEmpty()
{
    if (energy > 0.0f || playerState == PlayerState::Exploding ||
        playerState == PlayerState::Inactive)
    {
        return;
    }
    const bool ball = playerState == PlayerState::Ball || playerState == PlayerState::BallToTower;
    animationName = ball ? explosionBallAnimation : explosionTowerAnimation;
    playerState = PlayerState::Exploding;
    direction = DirectionName(velocity);
    Play(animationName + direction, 1);
}

void Player::BrakeAndMove(const float& dt)
{
    velocity -= velocity * deceleration * towerFriction;
    velocity = ClampLength(velocity, maxSpeed);
    position += velocity * dt / 1000.0f;
}

void Player::StepState(const float& dt)
{
    switch (playerState)
    {
    case PlayerState::Entering:
        homePosition = position;
        velocity = sf::Vector2f();
        animationName = idleBallAnimation;
        playerState = PlayerState::Ball;
        flags &= ~static_cast<std::uint32_t>(EntityFlags::BulletIgnored | EntityFlags::Underlay);
        break;
    case PlayerState::Ball:
        animationName =
            Length(position - homePosition) < 0.2f ? idleBallAnimation : walkingAnimation;
        break;
    case PlayerState::BallToTower:
        BrakeAndMove(dt);
        if (Finished(animationName))
        {
            playerState = PlayerState::Tower;
            direction = DirectionName(velocity);
            animationName = towerAnimation;
        }
        break;
    case PlayerState::TowerToBall:
        BrakeAndMove(dt);
        if (Finished(transformationAnimation))
        {
            playerState = PlayerState::Ball;
            Play(transformationAnimation, 1);
            animationName = walkingAnimation;
        }
        break;
    case PlayerState::Tower:
    case PlayerState::TowerArmed:
        BrakeAndMove(dt);
        break;
    case PlayerState::TowerFiring:
        BrakeAndMove(dt);
        if (Finished(animationName + direction))
        {
            playerState = PlayerState::Tower;
            animationName = towerAnimation;
        }
        break;
    case PlayerState::Exploding:
        if (Finished(animationName + direction))
        {
            flags |= EntityFlags::NoCollide | EntityFlags::Underlay | EntityFlags::BulletIgnored;
            Deactivate();
        }
        break;
    case PlayerState::Inactive:
        playerState = PlayerState::Ball;
        animationName = walkingAnimation;
        break;
    }
}

void Player::KeepOnScreen()
{
    if (position.y > 1080.0f)
        position.y = 1080.0f;
    else if (position.y < 0.0f)
        position.y = 0.0f;
    if (position.x > 1920.0f)
        position.x = 1920.0f;
    else if (position.x < 0.0f)
        position.x = 0.0f;
}

void Player::HandleInput(const float& dt)
{
    // Motion since the last step, in mouse counts; after a bounce it is dropped.
    long long mx = 0;
    long long my = 0;
    if (!bounced)
    {
        mx = static_cast<long long>(mouse->x) - lastMouseX;
        my = static_cast<long long>(mouse->y) - lastMouseY;
    }
    if (mx == 0 && my == 0)
    {
        if (!inactive)
        {
            idleTime += dt / 1000.0f;
            inactive = idleTime > 5.0f;
        }
    }
    else
    {
        idleTime = 0.0f;
    }
    const sf::Vector2f motion(static_cast<float>(mx), static_cast<float>(my));
    const float length = Length(motion);
    mouseDirection = length != 0.0f ? motion / length : sf::Vector2f();
    lastMouseX = mouse->x;
    lastMouseY = mouse->y;
    homePosition = position;
    switch (playerState)
    {
    case PlayerState::Ball:
        RollBall(length, dt);
        break;
    case PlayerState::Tower:
        AimTurret(motion, length);
        break;
    case PlayerState::TowerArmed:
        FireTurret(motion, length);
        break;
    case PlayerState::TowerFiring:
        if (mouse->left)
            TransformToBall();
        break;
    default:
        break;
    }
}

void Player::RollBall(float motionLength, const float& dt)
{
    velocity += mouseDirection * (motionLength * acceleration) * speedFactor;
    direction = DirectionName(velocity);
    velocity = ClampLength(velocity, maxSpeed);
    position += velocity * dt / 1000.0f;
    if (mouse->left)
    {
        PlaySound(transformSound);
        playerState = PlayerState::BallToTower;
        direction.clear();
        animationName = transformationAnimation;
        // The one transformation shows turret to ball; backwards it folds the ball up.
        Play(animationName, -1);
    }
    if (mouse->right)
    {
        energy += 10.0f;
    }
}

void Player::AimTurret(sf::Vector2f motion, float motionLength)
{
    if (motionLength > 1.0f)
    {
        direction = DirectionName(motion);
    }
    if (motionLength > static_cast<float>(shootThreshold))
    {
        playerState = PlayerState::TowerArmed;
    }
    if (mouse->left)
    {
        TransformToBall();
    }
}

void Player::FireTurret(sf::Vector2f motion, float motionLength)
{
    if (mouse->left)
    {
        TransformToBall();
        return;
    }
    if (motionLength > static_cast<float>(shootThreshold))
    {
        const sf::Vector2f aim = Normalized(motion);
        direction = DirectionName(aim);
        animationName = fireAnimation;
        Play(animationName + direction, 1);
        Fire(aim * 0.8f);
        playerState = PlayerState::TowerFiring;
    }
}

void Player::TransformToBall()
{
    PlaySound(transformSound);
    playerState = PlayerState::TowerToBall;
    direction.clear();
    animationName = transformationAnimation;
    Play(animationName, 1);
}

void Player::Draw(float)
{
    if (circleAnimation)
    {
        circleAnimation->Draw();
    }
    if (SpriteAnimation* animation = FindAnimation(animationName + direction))
    {
        animation->Draw();
    }
}

void Player::ShowEffect(const std::string& name)
{
    ContentManager* content = state ? state->GetContentManager() : nullptr;
    GuiManager* gui = state ? state->GetGuiManager() : nullptr;
    if (content && gui)
    {
        gui->Add(std::make_unique<SimpleAnimation>(
            content->GetAnimation(name, name, state->GetWindow()), position, state));
    }
}

void Player::Fire(sf::Vector2f bulletVelocity)
{
    ContentManager* content = state ? state->GetContentManager() : nullptr;
    EntityManager* entities = state ? state->GetEntityManager() : nullptr;
    if (!content || !entities)
    {
        return;
    }
    const auto shape = content->GetAnimation("C_bullet", "bullet", state->GetWindow());
    auto bullet = std::make_unique<Bullet>(
        std::make_unique<CollisionMask>(shape->GetCurrentFrameMask()), shape->GetPivot(),
        position - muzzleOffset, bulletVelocity, 1000.0f, playerNumber, state);
    bullet->animations.Add("bullet", content->GetAnimation("bullet", "bullet", state->GetWindow()));
    bullet->Activate();
    bullet->bonusDamage = turretBonus;
    entities->AddEntity(std::move(bullet));
    PlaySound(fireSound);
}

void Player::TakeDamage(float amount)
{
    ShowEffect("particle_gettingHit");
    if (GamePlay* match = state ? state->GetGamePlay() : nullptr)
    {
        match->PostEvent(EventMessage(EventType::PlayerTakesDamage, playerNumber));
    }
    energy -= amount;
    KeepInRange(energy, maxEnergy);
}

void Player::OnCollision(Entity* other)
{
    if (auto* bullet = dynamic_cast<Bullet*>(other))
    {
        if (bullet->shooterNumber != playerNumber)
        {
            TakeDamage(bulletDamage + bullet->bonusDamage);
        }
    }
    else if (auto* robot = dynamic_cast<Player*>(other))
    {
        BounceOff(*robot);
    }
    else if (dynamic_cast<DeathZone*>(other))
    {
        energy = 0.0f;
    }
}

void Player::BounceOff(const Player& robot)
{
    ShowEffect("particle_pvp");
    // Two elastic balls whose masses are their energies; applied to whole vectors.
    const float m1 = mass;
    const float m2 = robot.mass;
    const sf::Vector2f u =
        (m1 - m2) / (m1 + m2) * velocity + 2.0f * m2 / (m1 + m2) * robot.velocity;
    // Two robots without mass (both exploding) have no bounce to speak of.
    if (!std::isfinite(u.x) || !std::isfinite(u.y))
    {
        return;
    }
    bounced = true;
    carriedVelocity = Normalized(position - robot.homePosition) * Length(u);
}

std::unique_ptr<Player> LoadPlayer(std::uint32_t flags, int playerNumber, int mouseNumber,
                                   sf::Vector2f position, BaseState& state)
{
    IniSection definition =
        IniFile("Config/Players/Players.ini").Section("Player" + std::to_string(playerNumber));
    ContentManager* content = state.GetContentManager();
    InputManager* input = state.GetInputManager();
    const ContentImage* mask = content ? content->GetImage("CollisionMap") : nullptr;
    auto player = std::make_unique<Player>(position, flags, &state, mask ? &mask->Mask() : nullptr,
                                           input ? input->GetMouse(mouseNumber) : nullptr);
    player->fireAnimation = definition.Value("FireAnimation");
    player->walkingAnimation = definition.Value("WalkingAnimation");
    player->towerAnimation = definition.Value("TowerAnimation");
    player->transformationAnimation = definition.Value("TransformationAnimation");
    player->explosionTowerAnimation = definition.Value("ExplosionTower");
    player->explosionBallAnimation = definition.Value("ExplosionBall");
    player->idleBallAnimation = definition.Value("IdleBallAnimation");
    player->animationName = player->walkingAnimation;
    player->bulletDamage = ToFloat(definition.Value("BulletDamage"));
    player->playerNumber = playerNumber;
    player->victoryName = definition.Value("VictoryName");
    player->maxSpeed = ToFloat(definition.Value("MaxSpeed"));
    player->acceleration = ToFloat(definition.Value("AccelerationModifier"));
    player->deceleration = ToFloat(definition.Value("DeccelerationModifier"));
    player->shootThreshold = ToInt(definition.Value("ShootTreshold"));
    // "Energy" is a real in the file but a whole number in the game.
    player->maxEnergy = SaturatingInt(ToFloat(definition.Value("Energy")));
    if (!content)
    {
        return player;
    }
    player->SetSounds(content->GetSoundBuffer("PHSkjut"), content->GetSoundBuffer("BollTillTorn"));
    player->circleAnimation =
        content->GetAnimation(definition.Value("CircleAnimation"),
                              definition.Value("CircleAnimationSheet"), state.GetWindow());
    player->muzzleOffset = sf::Vector2f(0.0f, 50.0f);
    // Every value of the namespaces file names a sheet; the first animation of a name wins.
    for (const auto& [section, names] : IniFile(definition.Value("AnimationNamespacesFile")))
    {
        for (const auto& [key, alias] : names)
        {
            for (auto& animation : content->GetAnimations(alias))
            {
                const std::string id = animation->GetId();
                player->animations.Add(id, std::move(animation));
            }
        }
    }
    player->SetHealthBar(LoadHealthBar(definition.Value("HealthBarDefinitionFile"), player.get(),
                                       *content, state.GetWindow()));
    return player;
}
