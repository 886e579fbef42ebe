/*
 * Keeps an entity's named animations and, each update or draw, looks up the current name and
 * passes the call to that animation. An unknown name is skipped. The same lookup serves both
 * calls, so changing the name is enough to switch animations.
 */
#include "world/AnimatedEntity.h"

#include <cmath>

AnimatedEntity::AnimatedEntity(sf::Vector2f startPosition, float startRotation,
                               std::uint32_t startFlags, float startLayer, Scene* owner)
    : Entity(startPosition, startFlags, owner), layer(startLayer)
{
    rotation = startRotation;
}

AnimatedEntity::AnimatedEntity(const AnimatedEntity& other)
    : Entity(other), animations(other.animations), layer(other.layer)
{
    // The base copy has already carried the energy over, so it is cleared here.
    energy = 0.0f;
}

void AnimatedEntity::Update(float frameTime)
{
    if (animationName.empty())
    {
        return;
    }
    if (SpriteAnimation* animation = FindAnimation(animationName))
    {
        animation->UpdateAt(position, frameTime);
    }
}

void AnimatedEntity::Draw(float)
{
    if (SpriteAnimation* animation = FindAnimation(animationName))
    {
        animation->Draw();
    }
}

void AnimatedEntity::SetAnimationPositions(sf::Vector2f point)
{
    for (auto& [name, animation] : animations)
    {
        if (sf::Sprite* sprite = animation->GetSprite())
        {
            sprite->setPosition(point);
        }
    }
}

std::string AnimatedEntity::DirectionName(sf::Vector2f vector) const
{
    // The game's compass uses 3.1415 for pi, and its sectors overlap: the first row
    // that holds the angle wins, which decides the exact bounds.
    const float d = static_cast<float>(
        std::atan2(static_cast<double>(vector.y), static_cast<double>(vector.x)) * 180.0 / 3.1415);
    struct Row
    {
        float from, to;
        const char* name;
    };
    static const Row rows[] = {
        {-22.5f, 22.5f, "E"},     {0.0f, 45.0f, "ESE"},      {22.5f, 66.5f, "SE"},
        {45.0f, 90.0f, "SSE"},    {66.5f, 112.5f, "S"},      {90.0f, 135.0f, "SSW"},
        {112.5f, 157.5f, "SW"},   {135.0f, 180.0f, "WSW"},   {157.0f, 202.5f, "W"},
        {-202.5f, -157.5f, "W"},  {-180.0f, -135.0f, "WNW"}, {-157.5f, -112.5f, "NW"},
        {-135.0f, -90.0f, "NNW"}, {-112.5f, -66.5f, "N"},    {-90.0f, -45.0f, "NNE"},
        {-66.5f, -22.5f, "NE"},   {-45.0f, 0.0f, "ENE"},
    };
    // Row order settles overlaps: 10 degrees fits both E and ESE and gives "E", while 30 is past
    // E's 22.5 and gives "ESE". Dividing by 3.1415 can push a half turn to about 180.005, which
    // the W rows still cover.
    for (const Row& row : rows)
    {
        if (d >= row.from && d <= row.to)
        {
            return row.name;
        }
    }
    // A NaN angle fails every comparison and ends up here.
    return direction;
}
