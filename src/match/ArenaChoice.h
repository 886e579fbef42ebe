#pragma once

#include "Core/IniFile.h"

#include <string>
#include <vector>

// The arena the next match is played on, chosen in the menu's yard and kept for as long as
// the game runs. The arenas are the [LevelN] sections of "Config/Gameplay.ini" in the order
// of their numbers; the first is chosen at start. With "Settings.ini" [Match]
// Arenas = rotate, every match played moves the choice on to the next arena.
class ArenaChoice
{
public:
    struct Arena
    {
        std::string section; // "Level2"
        std::string name;    // as the sign shows it
        std::string preview; // image alias of its small picture
    };

    // The arenas of `gameplay` (the level file as read); `rotate`: change after each match.
    explicit ArenaChoice(IniFile gameplay, bool rotate = false);
    // Whether `settings` ("Settings.ini") asks for rotation.
    static bool ReadRotate(IniFile settings);

    const std::vector<Arena>& Arenas() const { return arenas; }
    const Arena& Next() const { return arenas[next]; }
    bool Rotates() const { return rotate; }
    // The arena after the chosen one, the first after the last.
    void ChooseTheFollowing();
    // Chooses the arena of `section`; false, the choice unchanged, when there is none.
    bool Choose(const std::string& section);
    // A match has been played on the chosen arena.
    void MatchPlayed();

private:
    std::vector<Arena> arenas;
    std::size_t next = 0;
    bool rotate;
};
