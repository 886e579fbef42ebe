#pragma once

#include "gui/GuiElement.h"

#include <memory>

class SpriteAnimation;

// An animation played once where it was made (a hit, a bounce); done when it ends.
class SimpleAnimation : public GuiElement
{
public:
    // Restarts the animation at `position`. An animation without picture draws nothing
    // and still finishes as its frames run out.
    SimpleAnimation(std::unique_ptr<SpriteAnimation> animation, sf::Vector2f position);
    ~SimpleAnimation() override;
    void Update(float frameTime) override;
    void Draw(float frameTime) override;

    SpriteAnimation& GetAnimation() { return *animation; }

private:
    void FollowPosition();
    void CountFrameWithoutPicture(float dt);

    std::unique_ptr<SpriteAnimation> animation;
    // The time an animation without picture keeps itself, as it never steps on its own.
    float timeWithoutPicture = 0.0f;
    int stepsWithoutPicture = 0;
};
