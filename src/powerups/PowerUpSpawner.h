#pragma once

#include "Core/IniFile.h"
#include "Core/SecondsClock.h"

#include <SFML/System/Vector2.hpp>
#include <string>

class Scene;

// Puts power-ups into the match: after every wait it tries one random kind at one random
// spawn point, and keeps it only where it touches nothing.
class PowerUpSpawner
{
public:
    // Reads the arena's spawn points and timing (`places`) once, and the files of the kinds,
    // and starts waiting. Every attempt seeds the random generator with `clock`'s seconds.
    explicit PowerUpSpawner(Scene& arena, SecondsClock& clock = SecondsClock::Wall(),
                            const std::string& places = "Config/PowerUp/PowerUpSetting.ini");
    void Update(float frameTime);

    sf::Vector2f spawnPosition;
    bool attemptMade = false;
    bool waiting = true;
    float timer = 0.0f;      // milliseconds left to wait
    float startTimer = 0.0f; // milliseconds between attempts
    int kind = 0;            // of the last attempt: 1 energy, 2 speed, 3 turret
    int spawnPointCount = 0;
    int spawnPointNumber = 0; // of the last attempt, 1 … count
    std::string spawnPointSection;

private:
    void Attempt();

    Scene& arena;
    SecondsClock& clock;
    IniFile settings;
};
