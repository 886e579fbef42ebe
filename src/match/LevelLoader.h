#pragma once

#include <SFML/System/Vector2.hpp>

class Scene;

// Builds a match's arena from the level files: its timing and key points
// ("Config/Gameplay.ini"), its walls ("Config/Level1Walls.txt") and its decals
// ("Config/Decals.ini"). Each file is walked in the sorted order of its sections; one that
// has gone since it was last read gives its last good copy.
class LevelLoader
{
public:
    struct LevelSettings
    {
        float startTime = 0.0f; // the match's start delay, ms
        int playerSpawnX = 0;   // the robots are placed around this point
        int playerSpawnY = 0;
        sf::Vector2f fieldMiddle; // where the death zone lies
    };

    static LevelSettings LoadLevelSettings();
    // Makes every wall, active, in the state's entity manager.
    static void LoadWalls(Scene& scene);
    // Makes every decal in the state's decal manager.
    static void LoadDecals(Scene& scene);
};
