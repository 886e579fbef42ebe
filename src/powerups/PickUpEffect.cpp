#include "powerups/PickUpEffect.h"

#include "Core/SpriteAnimation.h"

#include <SFML/Audio/SoundBuffer.hpp>

PickUpEffect::PickUpEffect(std::unique_ptr<SpriteAnimation> played,
                           const sf::SoundBuffer* soundBuffer, sf::Vector2f at)
    : SimpleAnimation(std::move(played), at)
{
    // Without a buffer the sound stays silent and is never playing.
    if (soundBuffer)
    {
        sound.setBuffer(*soundBuffer);
        sound.play();
    }
}

void PickUpEffect::Update(float frameTime)
{
    SimpleAnimation::Update(frameTime);
    done = done && sound.getStatus() != sf::Sound::Playing;
}
