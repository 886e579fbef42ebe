#pragma once

#include <SFML/Audio/Music.hpp>
#include <memory>
#include <string>

// A state's streamed music. Without a sound device it makes no music object at all (one
// would report errors on every use) and stays silent; it keeps its volume all the same.
class GameMusic
{
public:
    // False when the file cannot be opened, or there is no sound device.
    bool OpenFromFile(const std::string& path);
    void Play();
    void Stop();
    void SetLoop(bool loop);
    void SetVolume(float newVolume);
    float GetVolume() const { return volume; }

private:
    std::unique_ptr<sf::Music> music; // none without a sound device
    float volume = 100.0f;            // as the audio library starts it
};
