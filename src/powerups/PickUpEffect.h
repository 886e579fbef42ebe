#pragma once

#include "gui/SimpleAnimation.h"

#include <SFML/Audio/Sound.hpp>

namespace sf
{
class SoundBuffer;
}

// What a robot taking a power-up sees and hears where it took it: a flash played once and
// a sound. It stays until both are over, so the sound is not cut off with the picture.
class PickUpEffect : public SimpleAnimation
{
public:
    // Starts `sound`, when there is one, as the animation starts.
    PickUpEffect(std::unique_ptr<SpriteAnimation> animation, const sf::SoundBuffer* sound,
                 sf::Vector2f position);
    void Update(float frameTime) override;

    const sf::Sound& GetSound() const { return sound; }

private:
    sf::Sound sound;
};
