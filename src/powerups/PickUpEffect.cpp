#include "powerups/PickUpEffect.h"

#include "Core/SpriteAnimation.h"

#include <SFML/Audio/SoundBuffer.hpp>

PickUpEffect::PickUpEffect(std::unique_ptr<SpriteAnimation> animation,
                           const sf::SoundBuffer* soundBuffer, sf::Vector2f at)
    : SimpleAnimation(std::move(animation), at)
{
    // Without a buffer the sound stays silent and is never playing.
    if (soundBuffer)
    {
        sound.setBuffer(*soundBuffer);
        sound.play();
    }
}

void PickUpEffect::Update(const float& dt)
{
    SimpleAnimation::Update(dt);
    done = done && sound.getStatus() != sf::Sound::Playing;
}
