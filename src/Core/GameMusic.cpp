/*
 * Plays music through an object made at the first OpenFromFile that passes both checks; Play, Stop
 * and SetLoop do nothing until then, while SetVolume is remembered.
 */
#include "Core/GameMusic.h"

#include "Core/GameFile.h"
#include "Core/SoundDevice.h"

bool GameMusic::OpenFromFile(const std::string& path)
{
    if (!SoundDevice::Available() || !GameFile::MayOpen(path, GameFile::Kind::Music))
    {
        return false;
    }
    if (!music)
    {
        music = std::make_unique<sf::Music>();
        // Applies a volume set before the object existed.
        music->setVolume(volume);
    }
    return music->openFromFile(path);
}

void GameMusic::Play()
{
    if (music)
    {
        music->play();
    }
}

void GameMusic::Stop()
{
    if (music)
    {
        music->stop();
    }
}

void GameMusic::SetLoop(bool loop)
{
    if (music)
    {
        music->setLoop(loop);
    }
}

void GameMusic::SetVolume(float newVolume)
{
    volume = newVolume;
    if (music)
    {
        music->setVolume(volume);
    }
}
