/*
 * Runs a power-up token from its ini file to the robot that takes it. Make calls ReadDefinition,
 * builds the kind, whose constructor calls PutInPlay, and then fills in the pictures with
 * LoadAnimations. Update counts the showing time down and hides the token, while OnCollision works
 * whether it is shown or not. The taker gets the kind's GiveBonus first; after that the flash is
 * started and the token is marked dead.
 */
#include "powerups/BasePowerUp.h"

#include "Core/ContentManager.h"
#include "Core/DefinitionFiles.h"
#include "Core/IniFile.h"
#include "gui/GuiManager.h"
#include "players/Player.h"
#include "powerups/PickUpEffect.h"
#include "world/Scene.h"

#include <SFML/Graphics/RenderWindow.hpp>

BasePowerUp::BasePowerUp(sf::Vector2f startPosition, float startRotation, std::uint32_t startFlags,
                         float startLayer, Scene* owner, const CollisionMask* borrowedMask,
                         sf::Vector2f maskPivot, float visibleTime,
                         const std::string& animationPrefix)
    : AnimatedEntity(startPosition, startRotation, startFlags, startLayer, owner),
      CollisionMap(borrowedMask, maskPivot), visibleTimer(visibleTime)
{
    SetCollisionMap(this);
    // CurrentAnimation joins this prefix and the direction to the name it looks up:
    // powerup_strength_ and SSW give powerup_strength_SSW.
    animationName = animationPrefix;
    // A token has a single look, filed under this one compass name.
    direction = "SSW";
}

void BasePowerUp::Update(float frameTime)
{
    if (!visible)
    {
        return;
    }
    visibleTimer -= frameTime;
    // With 4 ms left, a 16 ms frame takes the timer to -12 and hides the token. That frame still
    // moves the animation on; later ones return at the top.
    if (visibleTimer <= 0.0f)
    {
        visible = false;
    }
    SetPosition(position);
    if (SpriteAnimation* animation = CurrentAnimation())
    {
        if (sf::Sprite* sprite = animation->GetSprite())
        {
            sprite->setPosition(position);
        }
        animation->Update(frameTime);
    }
}

void BasePowerUp::Draw(float)
{
    if (!visible)
    {
        return;
    }
    if (SpriteAnimation* animation = CurrentAnimation())
    {
        animation->Draw();
    }
}

void BasePowerUp::PutInPlay(sf::Vector2f at)
{
    // Make passes 0 as flags and visible starts out false, so the token neither shows nor collides
    // before this call.
    flags |= EntityFlags::Collides | EntityFlags::Active;
    visible = true;
    SetPosition(at);
}

// An expired token is only hidden: it stays on the arena and can still be taken.
void BasePowerUp::OnCollision(Entity* other)
{
    if (!other || !other->Has(EntityFlags::Collector) || other->Has(EntityFlags::NoCollide))
    {
        return;
    }
    auto* taker = dynamic_cast<Player*>(other);
    if (!taker)
    {
        return;
    }
    GiveBonus(*taker);
    ShowPickUp();
    flags |= EntityFlags::Dead | EntityFlags::NoCollide;
    visible = false;
}

void BasePowerUp::ShowPickUp()
{
    ContentManager* content = scene ? scene->GetContentManager() : nullptr;
    GuiManager* gui = scene ? scene->GetGuiManager() : nullptr;
    if (content && gui)
    {
        const std::string name = PickUpName();
        // The GUI takes over the effect, so the flash and sound can go on after the token is gone.
        gui->Add(
            std::make_unique<PickUpEffect>(content->GetAnimation(name, name, scene->GetWindow()),
                                           content->GetSoundBuffer(name), position));
    }
}

namespace
{
std::string DefinitionPath(const std::string& kind)
{
    return "Config/PowerUp/" + kind + ".ini";
}
} // namespace

void BasePowerUp::ReadDefinitionFiles(const std::string& kind, std::ostream& out)
{
    // Nothing is returned from here; the section is needed only for the name of the second file.
    IniSection section = DefinitionFiles::Read(DefinitionPath(kind), out).Section(kind);
    DefinitionFiles::Read(section.Value("AnimationNamespacesFile"), out);
}

BasePowerUp::Definition BasePowerUp::ReadDefinition(Scene& scene, const std::string& kind,
                                                    const std::string& amountKey)
{
    IniSection section = DefinitionFiles::Read(DefinitionPath(kind)).Section(kind);
    Definition definition;
    definition.rotation = ToFloat(section.Value("Rotation"));
    definition.layer = ToFloat(section.Value("Layer"));
    if (ContentManager* content = scene.GetContentManager())
    {
        if (const ContentImage* image = content->GetImage(section.Value("CollisionMapIMG")))
        {
            // Points into the content's image instead of copying the mask, so the image has to
            // outlive the tokens that use it.
            definition.mask = &image->Mask();
        }
    }
    definition.pivot = {ToFloat(section.Value("PivotX")), ToFloat(section.Value("PivotY"))};
    definition.visibleTime = ToFloat(section.Value("PowerUpVisibleTimer"));
    definition.amount = ToFloat(section.Value(amountKey));
    definition.animationsFile = section.Value("AnimationNamespacesFile");
    return definition;
}

void BasePowerUp::LoadAnimations(Scene& owner, const std::string& namespacesFile)
{
    ContentManager* content = owner.GetContentManager();
    if (!content)
    {
        return;
    }
    for (const auto& [section, names] : DefinitionFiles::Read(namespacesFile))
    {
        for (const auto& [key, alias] : names)
        {
            for (auto& animation : content->GetAnimations(alias))
            {
                // Copied out before the move: the order in which the arguments of Add are
                // evaluated is not fixed, so GetId could otherwise be called on a moved-from
                // pointer.
                const std::string id = animation->GetId();
                animations.Add(id, std::move(animation));
            }
        }
    }
}
