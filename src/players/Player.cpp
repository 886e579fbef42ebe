/*
 * Carries a robot's place and energy between the world entity and the rules in `core`, and turns
 * the events those rules report into animations, flags, sounds and bullets. Each frame, Update
 * places the mask, copies the entity's values in, steps the core with the mouse's motion, copies
 * the results back and then shows them. Hits and falls go through the same pair of copies outside
 * the step. The health bar reads a shared energy reading, so code here that changes the energy
 * ends with ShowEnergy. LoadPlayer builds a robot from its definition, and the copy constructor
 * makes a match robot from a menu robot.
 */
#include "players/Player.h"

#include "Core/ContentManager.h"
#include "Core/DefinitionFiles.h"
#include "Core/IniFile.h"
#include "Core/SaturatingInt.h"
#include "gui/GuiManager.h"
#include "gui/HealthBar.h"
#include "gui/PlayerMark.h"
#include "gui/SimpleAnimation.h"
#include "input/InputManager.h"
#include "input/MouseState.h"
#include "players/Bullet.h"
#include "world/DeathZone.h"
#include "world/EntityManager.h"
#include "world/EventSink.h"
#include "world/Scene.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <cmath>

namespace
{
// Across a robot's middle: readable over the ball, inside its 50-unit body.
constexpr float MarkSize = 32.0f;

void PlaySound(std::optional<sf::Sound>& sound)
{
    if (sound)
    {
        sound->play();
    }
}
} // namespace

Player::Player(sf::Vector2f start, std::uint32_t startFlags, Scene* owner,
               const CollisionMask* robotMask, MouseState* robotMouse)
    : AnimatedEntity(start, 0.0f, startFlags, 0.0f, owner),
      CollisionMap(robotMask, sf::Vector2f(25.0f, 25.0f)), mouse(robotMouse),
      energyShown(std::make_shared<EnergyReading>())
{
    SetCollisionMap(this);
    homePosition = position;
    flags |= EntityFlags::Collides | EntityFlags::Mobile | EntityFlags::Collector;
    direction = "E";
    energy = 10.0f;
    if (mouse)
    {
        // Motion is counted from the mouse's present place, so the first reading is not a jump
        // from (0, 0).
        lastMouseX = mouse->x;
        lastMouseY = mouse->y;
    }
    SetPosition(position);
    // Comes last, when homePosition and energy have their starting values.
    BringIntoCore();
}

// Takes a non-const reference because the health bar is moved out of the menu robot; the mark, the
// ring and the sounds are duplicated instead, so the menu robot keeps its own.
Player::Player(Player& menuRobot)
    : AnimatedEntity(menuRobot), CollisionMap(menuRobot), core(menuRobot.core.IntoMatch()),
      victoryName(menuRobot.victoryName), playerNumber(menuRobot.playerNumber),
      mouse(menuRobot.mouse), lastMouseX(menuRobot.lastMouseX), lastMouseY(menuRobot.lastMouseY),
      fireAnimation(menuRobot.fireAnimation), towerAnimation(menuRobot.towerAnimation),
      transformationAnimation(menuRobot.transformationAnimation),
      walkingAnimation(menuRobot.walkingAnimation),
      explosionTowerAnimation(menuRobot.explosionTowerAnimation),
      explosionBallAnimation(menuRobot.explosionBallAnimation),
      idleBallAnimation(menuRobot.idleBallAnimation),
      energyShown(std::make_shared<EnergyReading>()), healthBar(std::move(menuRobot.healthBar))
{
    // The entity must use the collision map that is part of this object, not the menu robot's.
    SetCollisionMap(this);
    flags = menuRobot.flags;
    energy = menuRobot.energy;
    if (menuRobot.mark)
    {
        mark = std::make_unique<PlayerMark>(*menuRobot.mark);
    }
    // The copy has a fresh reading, so the two robots no longer write to the same one. The bot
    // setting is carried over here, the energy by ShowEnergy below.
    energyShown->bot = menuRobot.energyShown->bot;
    animationName = menuRobot.animationName;
    direction = menuRobot.direction;
    // Each robot gets sound objects of its own, which play from the same buffers.
    SetSounds(menuRobot.fireSound ? menuRobot.fireSound->getBuffer() : nullptr,
              menuRobot.transformSound ? menuRobot.transformSound->getBuffer() : nullptr);
    if (menuRobot.circleAnimation)
    {
        circleAnimation = std::make_unique<SpriteAnimation>(*menuRobot.circleAnimation);
    }
    if (healthBar)
    {
        // Until now the bar has followed the menu robot's reading; without this it would go on
        // showing that robot's energy.
        healthBar->ShowReading(energyShown);
    }
    SetPosition(position);
    BringIntoCore();
    ShowEnergy();
}

// Defined here, where HealthBar and PlayerMark are complete types: the header only declares them,
// and unique_ptr needs the whole type to delete its object.
Player::~Player() = default;

void Player::SetSounds(const sf::SoundBuffer* fireBuffer, const sf::SoundBuffer* transformBuffer)
{
    // Without a buffer there is no sound: the robot stays silent.
    for (auto [sound, buffer] :
         {std::pair{&fireSound, fireBuffer}, {&transformSound, transformBuffer}})
    {
        // Cleared first, so that a null buffer also removes a sound set earlier.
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
    healthBar = std::move(bar);
    if (healthBar)
    {
        healthBar->ShowReading(energyShown);
    }
    ShowEnergy();
}

std::unique_ptr<HealthBar> Player::ReleaseHealthBar()
{
    // Leaves the robot without a bar, yet ShowEnergy still reaches the released one through the
    // shared reading.
    return std::move(healthBar);
}

void Player::OnActivate()
{
    BringIntoCore();
    // Enter works on the core's copies, so what it does to place or energy reaches the entity only
    // through TakeFromCore.
    core.Enter();
    TakeFromCore();
    ShowEnergy();
}

void Player::OnDeactivate()
{
    core.LeavePlay();
}

// Has to run before the core acts, because the entity's values may have changed on their own. If
// the energy is 10 and GainEnergy adds 5, the entity holds 15 and the core still 10; without this
// copy the next TakeFromCore would put the 10 back.
void Player::BringIntoCore()
{
    core.position = position;
    core.homePosition = homePosition;
    core.energy = energy;
}

void Player::TakeFromCore()
{
    position = core.position;
    homePosition = core.homePosition;
    energy = core.energy;
}

void Player::ShowAsBot(bool bot)
{
    energyShown->bot = bot;
    if (mark)
    {
        mark->SetBot(bot);
    }
}

bool Player::ShownAsBot() const
{
    return energyShown->bot;
}

void Player::SetMark(std::unique_ptr<PlayerMark> newMark)
{
    mark = std::move(newMark);
}

void Player::DrawMark(sf::RenderTarget& target)
{
    if (mark)
    {
        mark->Draw(target, position, MarkSize);
    }
}

// The bar reads the energy when the GUI updates, after every touch of the frame.
void Player::ShowEnergy()
{
    energyShown->energy = energy;
    energyShown->maxEnergy = core.maxEnergy;
}

bool Player::Finished(const std::string& name)
{
    // A missing (or pictureless) animation never plays, so it counts as over at once:
    // the robot must never be stuck in a form.
    const SpriteAnimation* animation = FindAnimation(name);
    return !animation || !animation->GetSprite() || animation->IsFinished();
}

bool Player::CurrentOver()
{
    switch (core.playerState)
    {
    case PlayerState::BallToTower:
        // No direction is added: ShowControllerMoves cleared it when it put the transformation's
        // name into animationName.
        return Finished(animationName);
    case PlayerState::TowerToBall:
        // Asks for the transformation by its own name, whatever animationName holds by now.
        return Finished(transformationAnimation);
    default:
        // The other forms have one animation for each direction, found under the joined name, such
        // as the walking animation's name followed by "E".
        return Finished(animationName + direction);
    }
}

bool Player::BurstMissing(bool asBall, sf::Vector2f facing)
{
    const std::string& burst = asBall ? explosionBallAnimation : explosionTowerAnimation;
    // Joins the name just as ShowExplosion does, so the answer is about the very animation that
    // would be played.
    const SpriteAnimation* animation = FindAnimation(burst + DirectionName(facing));
    return !animation || !animation->GetSprite();
}

// Starts an animation over, forwards for 1 and backwards for -1. A name without an animation is
// passed over in silence.
void Player::Play(const std::string& name, int playDirection)
{
    if (SpriteAnimation* animation = FindAnimation(name))
    {
        animation->SetDirection(playDirection);
        animation->Restart();
    }
}

std::optional<ControllerFrame> Player::ReadMouse() const
{
    if (!mouse)
    {
        return std::nullopt;
    }
    // The motion since the last reading the rules used: 130 now and 100 then gives 30. The
    // widening comes before the subtraction, since the difference of two far-apart ints may not
    // fit an int. The reference point itself is left alone here; Update moves it.
    return ControllerFrame{static_cast<long long>(mouse->x) - lastMouseX,
                           static_cast<long long>(mouse->y) - lastMouseY, mouse->left,
                           mouse->right};
}

void Player::Update(float dt)
{
    // The mask stands where the robot was at the start of the frame.
    SetPosition(position);
    BringIntoCore();
    const RobotEvents events = core.Step(ReadMouse(), dt, *this);
    TakeFromCore();
    // The reference point moves only when the rules have used the motion, so unused motion adds
    // up: from 100 to 110 and on to 125 without a reading, the next one gets 25. The core must
    // report this only when it was given a frame, because `mouse` is dereferenced.
    if (events.controllerRead)
    {
        lastMouseX = mouse->x;
        lastMouseY = mouse->y;
    }
    Show(events);
    ShowWhereItIs(dt);
    ShowEnergy();
}

void Player::Show(const RobotEvents& events)
{
    // The order decides when one step reports several events, since each may overwrite
    // animationName and direction. If a robot became a turret and fired in the same step, the fire
    // animation would be the one left showing.
    ShowExplosion(events);
    ShowFormStep(events);
    ShowControllerMoves(events);
}

void Player::ShowExplosion(const RobotEvents& events)
{
    if (events.beganExploding)
    {
        animationName = events.burstAsBall ? explosionBallAnimation : explosionTowerAnimation;
        direction = DirectionName(events.burstFacing);
        Play(animationName + direction, 1);
    }
}

void Player::ShowFormStep(const RobotEvents& events)
{
    using FormStep = RobotEvents::FormStep;
    switch (events.formStep)
    {
    case FormStep::None:
        break;
    case FormStep::Entered:
        animationName = idleBallAnimation;
        // Takes back two of the flags set at ExplosionOver. While BulletIgnored is on,
        // Bullet::OnCollision lets the shot fly on after the hit.
        flags &= ~static_cast<std::uint32_t>(EntityFlags::BulletIgnored | EntityFlags::Underlay);
        break;
    case FormStep::Resting:
        animationName = idleBallAnimation;
        break;
    case FormStep::Rolling:
    case FormStep::Reawakened:
        animationName = walkingAnimation;
        break;
    case FormStep::BecameTurret:
        // Folding up left the direction empty, so the turret needs a facing again before its
        // animation can be found by name.
        direction = DirectionName(events.formFacing);
        animationName = towerAnimation;
        break;
    case FormStep::BecameBall:
        // Restarted but not shown: drawing goes by animationName, which becomes the walking
        // animation on the next line.
        Play(transformationAnimation, 1);
        animationName = walkingAnimation;
        break;
    case FormStep::ShotOver:
        animationName = towerAnimation;
        break;
    case FormStep::ExplosionOver:
        flags |= EntityFlags::NoCollide | EntityFlags::Underlay | EntityFlags::BulletIgnored;
        Deactivate();
        break;
    }
}

void Player::ShowControllerMoves(const RobotEvents& events)
{
    if (events.rolled)
    {
        direction = DirectionName(events.rollFacing);
    }
    if (events.turretTurned)
    {
        direction = DirectionName(events.aim);
    }
    if (events.transformation != RobotEvents::Transformation::None)
    {
        PlaySound(transformSound);
        // The transformation exists once for all directions, so its bare name must be the whole
        // name that is looked up.
        direction.clear();
        animationName = transformationAnimation;
        // The one transformation shows turret to ball; backwards it folds the ball up.
        const bool folding = events.transformation == RobotEvents::Transformation::Folding;
        Play(animationName, folding ? -1 : 1);
    }
    // Comes after the turning above, so that the fire animation is chosen by the aim of this same
    // step.
    if (events.fired)
    {
        animationName = fireAnimation;
        Play(animationName + direction, 1);
        SpawnBullet(events.muzzle, events.bulletVelocity);
    }
}

// The ring and the ball follow the robot's move of this frame together.
void Player::ShowWhereItIs(float dt)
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

void Player::Draw(float)
{
    // The ring is drawn first and so lies beneath the robot.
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
    ContentManager* content = scene ? scene->GetContentManager() : nullptr;
    GuiManager* gui = scene ? scene->GetGuiManager() : nullptr;
    // The effect is handed to the GUI manager and does not belong to the robot. Without a scene or
    // either manager, nothing is shown.
    if (content && gui)
    {
        gui->Add(std::make_unique<SimpleAnimation>(
            content->GetAnimation(name, name, scene->GetWindow()), position));
    }
}

void Player::Fire(sf::Vector2f bulletVelocity)
{
    // The offset is subtracted: with (0, 50), a robot at (300, 200) shoots from (300, 150), which
    // is higher on the screen because y grows downwards.
    SpawnBullet(position - core.muzzleOffset, bulletVelocity);
}

void Player::SpawnBullet(sf::Vector2f from, sf::Vector2f bulletVelocity)
{
    ContentManager* content = scene ? scene->GetContentManager() : nullptr;
    EntityManager* entities = scene ? scene->GetEntityManager() : nullptr;
    if (!content || !entities)
    {
        return;
    }
    // This animation lends only its mask and pivot for collisions; the picture is the one added
    // below.
    const auto shape = content->GetAnimation("C_bullet", "bullet", scene->GetWindow());
    // The bullet gets a mask of its own, as `shape` ends with this function. It lives 1000 ms, so
    // at 0.5 units per millisecond it flies about 500 units.
    auto bullet = std::make_unique<Bullet>(
        std::make_unique<CollisionMask>(shape->GetCurrentFrameMask()), shape->GetPivot(), from,
        bulletVelocity, 1000.0f, playerNumber, scene);
    // Must be added before Activate, because Bullet::OnActivate looks up this animation to place
    // and turn the sprite.
    bullet->animations.Add("bullet", content->GetAnimation("bullet", "bullet", scene->GetWindow()));
    bullet->Activate();
    // Set before the bullet is moved into the entity manager, after which `bullet` is empty.
    bullet->bonusDamage = core.turretBonus;
    entities->AddEntity(std::move(bullet));
    PlaySound(fireSound);
}

void Player::TakeHit(float shootersBonus)
{
    ShowEffect("particle_gettingHit");
    if (EventSink* rules = scene ? scene->GetEventSink() : nullptr)
    {
        // Posted for each hit, before the core has taken the energy off.
        rules->PostEvent(EventMessage(EventType::PlayerTakesDamage, playerNumber));
    }
    BringIntoCore();
    core.TakeHit(shootersBonus);
    TakeFromCore();
    ShowEnergy();
}

void Player::GainEnergy(float amount)
{
    // Only the entity's value grows; the core learns of it at its next BringIntoCore.
    energy += amount;
    ShowEnergy();
}

// Bullets decide their hits themselves (see Bullet::OnCollision).
void Player::OnCollision(Entity* other)
{
    if (auto* robot = dynamic_cast<Player*>(other))
    {
        // Every touch shows; only robots closing on each other bounce.
        ShowEffect("particle_pvp");
        // BounceOff is given the two cores, not the entities, so this robot's present place has to
        // be copied in first.
        BringIntoCore();
        core.BounceOff(robot->core);
    }
    else if (dynamic_cast<DeathZone*>(other))
    {
        FallOffThePlatform();
    }
}

void Player::FallOffThePlatform()
{
    BringIntoCore();
    core.FallIntoDeathZone();
    TakeFromCore();
    ShowEnergy();
}

namespace
{
const char* const PlayersPath = "Config/Players/Players.ini";
} // namespace

void ReadPlayerDefinitions(std::ostream& out)
{
    for (auto& [name, definition] : DefinitionFiles::Read(PlayersPath, out))
    {
        // The results are dropped: the reading is done for the copies that DefinitionFiles keeps.
        DefinitionFiles::Read(definition.Value("AnimationNamespacesFile"), out);
        DefinitionFiles::Read(definition.Value("HealthBarDefinitionFile"), out);
    }
}

std::unique_ptr<Player> LoadPlayer(std::uint32_t flags, int playerNumber, int mouseNumber,
                                   sf::Vector2f position, Scene& scene)
{
    // Held by value, because the file it is taken from is a temporary that ends with this
    // statement.
    IniSection definition =
        DefinitionFiles::Read(PlayersPath).Section("Player" + std::to_string(playerNumber));
    ContentManager* content = scene.GetContentManager();
    InputManager* input = scene.GetInputManager();
    const ContentImage* mask = content ? content->GetImage("CollisionMap") : nullptr;
    // The robot only points at the mask inside the content manager's image, so that image has to
    // outlive it.
    auto player = std::make_unique<Player>(position, flags, &scene, mask ? &mask->Mask() : nullptr,
                                           input ? input->GetMouse(mouseNumber) : nullptr);
    player->fireAnimation = definition.Value("FireAnimation");
    player->walkingAnimation = definition.Value("WalkingAnimation");
    player->towerAnimation = definition.Value("TowerAnimation");
    player->transformationAnimation = definition.Value("TransformationAnimation");
    player->explosionTowerAnimation = definition.Value("ExplosionTower");
    player->explosionBallAnimation = definition.Value("ExplosionBall");
    player->idleBallAnimation = definition.Value("IdleBallAnimation");
    // Fits the Ball form and the direction "E" that the constructor sets, so the name is complete
    // before the first step.
    player->animationName = player->walkingAnimation;
    player->core.bulletDamage = ToFloat(definition.Value("BulletDamage"));
    player->playerNumber = playerNumber;
    player->victoryName = definition.Value("VictoryName");
    player->core.maxSpeed = ToFloat(definition.Value("MaxSpeed"));
    player->core.acceleration = ToFloat(definition.Value("AccelerationModifier"));
    player->core.deceleration = ToFloat(definition.Value("DeccelerationModifier"));
    player->core.shootThreshold = ToInt(definition.Value("ShootTreshold"));
    // "Energy" is a real in the file but a whole number in the game.
    player->core.maxEnergy = SaturatingInt(ToFloat(definition.Value("Energy")));
    // Without a content manager the robot has its rules but no pictures, sounds, bar or mark.
    // Finished then finds no animation and reports it as over, so the forms do not wait for one.
    if (!content)
    {
        return player;
    }
    player->SetSounds(content->GetSoundBuffer("PHSkjut"), content->GetSoundBuffer("BollTillTorn"));
    player->circleAnimation =
        content->GetAnimation(definition.Value("CircleAnimation"),
                              definition.Value("CircleAnimationSheet"), scene.GetWindow());
    player->core.muzzleOffset = sf::Vector2f(0.0f, 50.0f);
    // Every value of the namespaces file names a sheet; the first animation of a name wins.
    for (const auto& [section, names] :
         DefinitionFiles::Read(definition.Value("AnimationNamespacesFile")))
    {
        for (const auto& [key, alias] : names)
        {
            for (auto& animation : content->GetAnimations(alias))
            {
                // Copied out before the move: the order in which arguments are evaluated is not
                // fixed, so GetId inside the call might meet an emptied pointer.
                const std::string id = animation->GetId();
                player->animations.Add(id, std::move(animation));
            }
        }
    }
    auto bar = LoadHealthBar(DefinitionFiles::Read(definition.Value("HealthBarDefinitionFile")),
                             *content, scene.GetWindow());
    const sf::Font* font = content->GetFont("tempFont");
    bar->ShowPlayer(playerNumber, player->victoryName, font, scene.GetWindow());
    // Comes after maxEnergy has been read, because SetHealthBar fills the reading at once, and
    // after ShowPlayer, because `bar` is empty from here on.
    player->SetHealthBar(std::move(bar));
    player->SetMark(std::make_unique<PlayerMark>(playerNumber, false, font));
    return player;
}
