#pragma once

#include <SFML/System/Vector2.hpp>
#include <iosfwd>
#include <string>

class ContentManager;
class Scene;

// Builds a match's arena from the level files: its timing, key points and what it is made
// of (a [LevelN] section of "Config/Gameplay.ini"), its walls and its decals. Each file is
// walked in the sorted order of its sections; one that has gone since it was last read
// gives its last good copy.
class LevelLoader
{
public:
    static constexpr const char* FirstArena = "Level1";

    struct LevelSettings
    {
        std::string arena = FirstArena; // its section
        std::string name;               // as the menu's sign shows it
        float startTime = 0.0f;         // the match's start delay, ms
        int playerSpawnX = 0;           // the robots are placed around this point
        int playerSpawnY = 0;
        sf::Vector2f fieldMiddle; // where the death zone lies
        // Image aliases of the arena's floor picture and its death-zone mask.
        std::string picture = "Arena";
        std::string deathZone = "arena_01_collision";
        // Its files; a key left out of the section names the first arena's.
        std::string walls = "Config/Level1Walls.txt";
        std::string decals = "Config/Decals.ini";
        std::string powerUps = "Config/PowerUp/PowerUpSetting.ini";
    };

    static LevelSettings LoadLevelSettings(const std::string& arena = FirstArena);
    // The arena `arena` when it can be played: its section, picture, mask and walls file
    // are there. Otherwise the first arena, and `out` hears why in one line.
    static LevelSettings LoadPlayable(const std::string& arena, const ContentManager& content,
                                      std::ostream& out);
    // Makes every wall of `file`, active, in the state's entity manager.
    static void LoadWalls(Scene& scene, const std::string& file = "Config/Level1Walls.txt");
    // Makes every decal of `file` in the state's decal manager.
    static void LoadDecals(Scene& scene, const std::string& file = "Config/Decals.ini");
};
