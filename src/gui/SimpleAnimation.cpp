#include "gui/SimpleAnimation.h"

#include "Core/SpriteAnimation.h"

#include <algorithm>

SimpleAnimation::SimpleAnimation(std::unique_ptr<SpriteAnimation> played, sf::Vector2f at)
    : GuiElement(at), animation(played ? std::move(played) : std::make_unique<SpriteAnimation>())
{
    FollowPosition();
    animation->Restart();
}

SimpleAnimation::~SimpleAnimation() = default;

void SimpleAnimation::Update(float frameTime)
{
    animation->Update(frameTime);
    FollowPosition();
    if (animation->GetSprite() == nullptr)
    {
        CountFrameWithoutPicture(frameTime);
    }
    else if (animation->IsFinished())
    {
        done = true;
    }
}

void SimpleAnimation::Draw(float)
{
    animation->Draw();
}

void SimpleAnimation::FollowPosition()
{
    if (sf::Sprite* sprite = animation->GetSprite())
    {
        sprite->setPosition(position);
    }
}

void SimpleAnimation::CountFrameWithoutPicture(float dt)
{
    // Same steps as a shown animation: at most one frame per update, once more than the
    // delay has gathered, and done on the step past its last frame. It shows nothing, so
    // a looping one ends after one round too; one without frames ends at its first step.
    timeWithoutPicture += dt;
    if (timeWithoutPicture > animation->GetDelay())
    {
        timeWithoutPicture -= animation->GetDelay();
        ++stepsWithoutPicture;
    }
    if (stepsWithoutPicture >= std::max(animation->GetFrameCount(), 1))
    {
        done = true;
    }
}
