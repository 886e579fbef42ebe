/*
 * Lays the bots' settings file over built-in values. Read starts from a complete set of defaults
 * and passes its fields to the ReadInto helpers, which write a field only when ReadNumber accepts
 * the text, so an absent or refused value leaves a usable one behind. Level and NextLevel later
 * search the same list of levels by name and depend on its order.
 */
#include "bots/BotSettings.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace
{
// A number from the file within [lowest, highest], or none after naming the problem.
std::optional<float> ReadNumber(IniSection& section, const std::string& sectionName,
                                const std::string& key, float lowest, float highest,
                                std::ostream& problems)
{
    const std::string& text = section.Value(key);
    // An empty value counts as not set: it gives none without a message, unlike text that fails
    // the check below.
    if (text.empty())
    {
        return std::nullopt;
    }
    const std::optional<float> value = ReadFloat(text);
    // Both ends of the range are allowed: for HandSpeed, 5 passes and 4.9 is refused. Infinity and
    // NaN are refused as well.
    if (value && std::isfinite(*value) && *value >= lowest && *value <= highest)
    {
        return value;
    }
    problems << BotSettings::SettingsName << ": [" << sectionName << "] " << key
             << " must be a number from " << lowest << " to " << highest
             << "; the built-in value stays\n";
    return std::nullopt;
}

void ReadInto(float& target, IniSection& section, const std::string& sectionName,
              const std::string& key, float lowest, float highest, std::ostream& problems)
{
    if (const auto value = ReadNumber(section, sectionName, key, lowest, highest, problems))
    {
        target = *value;
    }
}

void ReadInto(bool& target, IniSection& section, const std::string& sectionName,
              const std::string& key, std::ostream& problems)
{
    if (const auto value = ReadNumber(section, sectionName, key, 0.0f, 1.0f, problems))
    {
        // A flag is written as a number from 0 to 1 and split in the middle: 0.5 gives true, 0.4
        // gives false, and 2 has already been refused.
        target = *value >= 0.5f;
    }
}

void ReadLevel(BotLevel& level, IniSection& section, std::ostream& problems)
{
    const std::string& name = level.name;
    ReadInto(level.reactionTime, section, name, "ReactionTime", 0.0f, 1000.0f, problems);
    ReadInto(level.aimError, section, name, "AimError", 0.0f, 90.0f, problems);
    ReadInto(level.handSpeed, section, name, "HandSpeed", 5.0f, 1000.0f, problems);
    ReadInto(level.edgeMargin, section, name, "EdgeMargin", 0.2f, 0.95f, problems);
    ReadInto(level.pushAdvantage, section, name, "PushAdvantage", 0.1f, 10.0f, problems);
    ReadInto(level.charging, section, name, "Charging", 0.0f, 1.0f, problems);
    ReadInto(level.dodges, section, name, "Dodges", problems);
}

BotLevel Easy()
{
    BotLevel level;
    level.name = "easy";
    level.reactionTime = 320.0f;
    level.aimError = 20.0f;
    level.handSpeed = 25.0f;
    level.edgeMargin = 0.62f;
    level.pushAdvantage = 0.8f;
    level.charging = 0.2f;
    level.dodges = false;
    return level;
}

BotLevel Hard()
{
    BotLevel level;
    level.name = "hard";
    level.reactionTime = 120.0f;
    level.aimError = 2.0f;
    level.handSpeed = 60.0f;
    level.edgeMargin = 0.72f;
    level.pushAdvantage = 1.0f;
    level.charging = 1.0f;
    level.dodges = true;
    return level;
}
} // namespace

// The order matters: NextLevel steps through it, and Level falls back on index 1, the normal
// level, which is made of BotLevel's own defaults.
BotSettings::BotSettings() : levels{Easy(), BotLevel(), Hard()} {}

BotSettings BotSettings::Read(IniFile file, std::ostream& problems)
{
    BotSettings settings;
    IniSection& bots = file.Section("Bots");
    const std::string& chosen = bots.Value("Level");
    if (!chosen.empty())
    {
        const auto known = std::find_if(settings.levels.begin(), settings.levels.end(),
                                        [&chosen](const BotLevel& l) { return l.name == chosen; });
        if (known == settings.levels.end())
        {
            problems << SettingsName << ": [Bots] Level must be easy, normal or hard; the bots "
                     << "play at normal\n";
        }
        else
        {
            settings.level = chosen;
        }
    }
    ReadInto(settings.thinkingDelay, bots, "Bots", "ThinkingDelay", 10.0f, 1000.0f, problems);
    // Read through a float copy, so that the field changes only once the count has passed the
    // check for one robot. The cast drops the fraction: 2.9 gives 2, 0.5 gives 0 (no demo), and
    // 1.5 becomes 1 and is refused.
    float demoBots = static_cast<float>(settings.demoBots);
    ReadInto(demoBots, bots, "Bots", "DemoBots", 0.0f, static_cast<float>(MostBots + 1), problems);
    // A demo of one robot would be won before it began.
    if (static_cast<int>(demoBots) == 1)
    {
        problems << SettingsName << ": [Bots] DemoBots must be 0 (no demo) or from 2 to "
                 << MostBots + 1 << "; the built-in value stays\n";
    }
    else
    {
        settings.demoBots = static_cast<int>(demoBots);
    }
    // A level's name doubles as its section's name. ReadLevel leaves the name alone, so the level
    // chosen above can still be found.
    for (BotLevel& level : settings.levels)
    {
        ReadLevel(level, file.Section(level.name), problems);
    }
    return settings;
}

const BotLevel& BotSettings::Level(const std::string& name) const
{
    const auto found = std::find_if(levels.begin(), levels.end(),
                                    [&name](const BotLevel& l) { return l.name == name; });
    if (found != levels.end())
    {
        return *found;
    }
    // An unknown name falls back on the default level. As that is a public string which may match
    // nothing either, the normal level is the last resort.
    const auto chosen = std::find_if(levels.begin(), levels.end(),
                                     [this](const BotLevel& l) { return l.name == level; });
    return chosen != levels.end() ? *chosen : levels[1];
}

const std::string& BotSettings::NextLevel(const std::string& name) const
{
    const auto found = std::find_if(levels.begin(), levels.end(),
                                    [&name](const BotLevel& l) { return l.name == name; });
    // From hard it goes round to easy, and an unknown name starts at easy too. The end must be
    // ruled out before stepping past `found`.
    if (found == levels.end() || found + 1 == levels.end())
    {
        return levels.front().name;
    }
    return (found + 1)->name;
}
