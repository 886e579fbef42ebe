/*
 * Shows a floor pad as lit or unlit by the robot contacts reported to it. OnCollision gathers
 * contacts, the menu and Draw read them, and Update picks the picture from them before starting a
 * new count.
 */
#include "menu/StartBox.h"

#include "players/Player.h"

#include <SFML/Graphics/Sprite.hpp>

StartBox::StartBox(const CollisionMask* borrowedMask, sf::Vector2f startPosition,
                   const std::string& animationPrefix, Scene* owner, sf::Vector2f maskPivot)
    : AnimatedEntity(startPosition, 0.0f, 0, 0.0f, owner), CollisionMap(borrowedMask, maskPivot)
{
    SetCollisionMap(this);
    flags |= EntityFlags::Collides | EntityFlags::Static | EntityFlags::Underlay |
             EntityFlags::BulletIgnored;
    animationName = animationPrefix;
}

std::string StartBox::ShownAnimation() const
{
    // With the prefix "StartBox", two contacts give "StartBox_activated" and none gives
    // "StartBox_deactivated"; the animations must be added under these names.
    return animationName + (contactCount > 0 ? "_activated" : "_deactivated");
}

void StartBox::Update(float frameTime)
{
    if (SpriteAnimation* animation = FindAnimation(ShownAnimation()))
    {
        if (sf::Sprite* sprite = animation->GetSprite())
        {
            sprite->setPosition(position);
        }
        animation->Update(frameTime);
    }
    // Cleared only after the picture was chosen; without this, robots that had left would keep the
    // pad lit.
    touchingPlayers.clear();
    contactCount = 0;
}

void StartBox::Draw(float)
{
    if (SpriteAnimation* animation = FindAnimation(ShownAnimation()))
    {
        animation->Draw();
    }
}

void StartBox::OnActivate()
{
    SetAnimationPositions(position);
    SetPosition(position);
}

void StartBox::OnCollision(Entity* other)
{
    if (auto* robot = dynamic_cast<Player*>(other))
    {
        touchingPlayers.push_back(robot);
        ++contactCount;
    }
}
