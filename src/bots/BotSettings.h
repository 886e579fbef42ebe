#pragma once

#include "Core/IniFile.h"
#include "bots/BotLevel.h"

#include <ostream>
#include <string>
#include <vector>

// The bots' settings file: the level of the bots a player adds, how often a bot thinks
// again, how many play the demo, and what each level means.
class BotSettings
{
public:
    static constexpr const char* SettingsName = "Bots.ini";
    static constexpr int MostBots = 7; // one seat of the eight stays free for a person

    // Reads [Bots] and one section per level over the built-in values; a bad value is
    // named on `problems` and the built-in one kept.
    static BotSettings Read(IniFile file, std::ostream& problems);

    // The level called `name`, or the default level when no level has that name.
    const BotLevel& Level(const std::string& name) const;
    // The level after `name`, from easy to hard and round again.
    const std::string& NextLevel(const std::string& name) const;
    const std::vector<BotLevel>& Levels() const { return levels; }

    std::string level = "normal"; // of the bots a player adds
    float thinkingDelay = 100.0f; // milliseconds between a bot's plans
    int demoBots = 4;

private:
    BotSettings();

    std::vector<BotLevel> levels; // easy, normal, hard
};
