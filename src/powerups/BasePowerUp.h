#pragma once

#include "world/AnimatedEntity.h"
#include "world/CollisionMap.h"

#include <iostream>
#include <memory>
#include <ostream>
#include <string>

class Player;

// A pickup lying on the arena: shown for a while, still there to be taken after that;
// the first robot to touch it gets its bonus and it is gone.
class BasePowerUp : public AnimatedEntity, public CollisionMap
{
public:
    BasePowerUp(sf::Vector2f position, float rotation, std::uint32_t flags, float layer,
                Scene* scene, const CollisionMask* mask, sf::Vector2f pivot, float visibleTime,
                const std::string& animationPrefix);

    void Update(float frameTime) override;
    void Draw(float frameTime) override;
    void OnCollision(Entity* other) override;
    // The name of this kind's pick-up flash and sound: its animation Id, image alias and
    // sound alias.
    virtual std::string PickUpName() const = 0;

    // Reads Config/PowerUp/<kind>.ini and the namespaces file it names, so that power-ups
    // made later have their copies should the files go before the first of them is made.
    static void ReadDefinitionFiles(const std::string& kind, std::ostream& out = std::cout);

    bool visible = false;
    float visibleTimer; // milliseconds left to be shown

protected:
    // What a kind's file says about it.
    struct Definition
    {
        float rotation = 0.0f;
        float layer = 0.0f;
        const CollisionMask* mask = nullptr; // none without content or a known picture
        sf::Vector2f pivot;
        float visibleTime = 0.0f;
        float amount = 0.0f;
        std::string animationsFile;
    };

    // Reads section `kind` of Config/PowerUp/<kind>.ini, the bonus from `amountKey`.
    static Definition ReadDefinition(Scene& scene, const std::string& kind,
                                     const std::string& amountKey);
    // Takes every animation of the sheets the namespaces file names; the first of an Id wins.
    void LoadAnimations(Scene& scene, const std::string& namespacesFile);
    // A power-up of `Kind` at `at`, made from its file and namespaces file as they are now.
    template <typename Kind>
    static std::unique_ptr<Kind> Make(Scene& scene, sf::Vector2f at, const std::string& kind,
                                      const std::string& amountKey)
    {
        const Definition definition = ReadDefinition(scene, kind, amountKey);
        auto powerUp = std::make_unique<Kind>(at, definition.rotation, 0, definition.layer, &scene,
                                              definition.mask, definition.pivot,
                                              definition.visibleTime, definition.amount);
        powerUp->LoadAnimations(scene, definition.animationsFile);
        return powerUp;
    }

    // Shows the token at `at` and lets it collide; every kind does so once it is made.
    void PutInPlay(sf::Vector2f at);
    // Adds this kind's bonus to the robot that took it.
    virtual void GiveBonus(Player& taker) = 0;

private:
    SpriteAnimation* CurrentAnimation() { return FindAnimation(animationName + direction); }
    // Flashes and sounds the pick-up where the token lay; content that is missing gives
    // nothing to see or hear.
    void ShowPickUp();
};
