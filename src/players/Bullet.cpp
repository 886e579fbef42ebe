#include "players/Bullet.h"

#include "players/Player.h"

#include <SFML/Graphics/Sprite.hpp>
#include <cmath>

namespace
{
constexpr const char* Picture = "bullet";
}

Bullet::Bullet(std::unique_ptr<CollisionMask> ownMask, sf::Vector2f maskPivot,
               sf::Vector2f startPosition, sf::Vector2f flightVelocity, float flightLifetime,
               int firedBy, Scene* owner)
    : AnimatedEntity(startPosition, std::atan2(flightVelocity.y, flightVelocity.x), 0, 0.0f, owner),
      CollisionMap(std::move(ownMask), maskPivot), lifetime(flightLifetime),
      velocity(flightVelocity), shooterNumber(firedBy)
{
    SetCollisionMap(this);
    animationName = Picture;
    flags |= EntityFlags::Collides | EntityFlags::Mobile | EntityFlags::High;
}

void Bullet::OnActivate()
{
    if (SpriteAnimation* animation = FindAnimation(Picture))
    {
        if (sf::Sprite* sprite = animation->GetSprite())
        {
            sprite->setPosition(position);
        }
        animation->Update(0.0f);
    }
    TurnSprite();
}

void Bullet::Update(float frameTime)
{
    // Mask and picture show where the bullet was at the start of the frame.
    SetPosition(position);
    if (SpriteAnimation* animation = FindAnimation(Picture))
    {
        if (sf::Sprite* sprite = animation->GetSprite())
        {
            sprite->setPosition(position);
        }
        animation->Update(frameTime);
    }
    TurnSprite();
    position += velocity * frameTime;
    age += frameTime;
    if (lifetime < age)
    {
        Kill();
    }
}

void Bullet::TurnSprite()
{
    // The angle counts counter-clockwise on the screen and turns the picture's
    // negative-x side, its head, the way the bullet flies; the sprite turns clockwise.
    SpriteAnimation* animation = FindAnimation(Picture);
    if (sf::Sprite* sprite = animation ? animation->GetSprite() : nullptr)
    {
        const double counterClockwise =
            std::atan2(-velocity.y, velocity.x) * 57.29577957855229 + 180.0;
        sprite->setRotation(static_cast<float>(-counterClockwise));
    }
}

void Bullet::Kill()
{
    Deactivate();
    flags |= EntityFlags::Dead | EntityFlags::NoCollide;
}

// The whole of a hit: a robot other than the shooter takes it, and the bullet stops unless
// what it touched lets bullets through.
void Bullet::OnCollision(Entity* other)
{
    if (auto* robot = dynamic_cast<Player*>(other))
    {
        if (robot->playerNumber == shooterNumber)
        {
            return;
        }
        robot->TakeHit(bonusDamage);
    }
    if (other->Has(EntityFlags::BulletIgnored) || other->Has(EntityFlags::Low))
    {
        return;
    }
    Kill();
}
