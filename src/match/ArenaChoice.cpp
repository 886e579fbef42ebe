/*
 * Builds the list of arenas from the level file's numbered sections and keeps an index to the one
 * chosen for the next match. The constructor fills the list once and leaves at least one arena in
 * it, which the index look-ups and the modulo step rely on. Choose and ChooseTheFollowing move the
 * index; MatchPlayed does so only when rotation is on.
 */
#include "match/ArenaChoice.h"

#include "match/LevelLoader.h"

#include <algorithm>
#include <cctype>

namespace
{
// The number of a "Level<n>" section; 0 for any other.
int LevelNumber(const std::string& section)
{
    const std::string prefix = "Level";
    // At most four digits pass, so std::stoi can't overflow: "Level12" gives 12, while "Level" and
    // "Level12345" give 0.
    if (section.size() <= prefix.size() || section.compare(0, prefix.size(), prefix) != 0 ||
        section.size() > prefix.size() + 4)
    {
        return 0;
    }
    for (std::size_t i = prefix.size(); i < section.size(); ++i)
    {
        if (!std::isdigit(static_cast<unsigned char>(section[i])))
        {
            return 0;
        }
    }
    return std::stoi(section.substr(prefix.size()));
}
} // namespace

ArenaChoice::ArenaChoice(IniFile gameplay, bool rotating) : rotate(rotating)
{
    std::vector<std::pair<int, std::string>> numbered;
    for (const auto& [section, keys] : gameplay)
    {
        if (const int number = LevelNumber(section); number > 0)
        {
            numbered.emplace_back(number, section);
        }
    }
    // Pairs compare by number first, so Level10 comes after Level2, not before it as in text
    // order.
    std::sort(numbered.begin(), numbered.end());
    // The first arena is there even when the file is not: it is the one played then.
    if (numbered.empty() || numbered.front().second != LevelLoader::FirstArena)
    {
        numbered.insert(numbered.begin(), {1, LevelLoader::FirstArena});
    }
    for (const auto& [number, section] : numbered)
    {
        IniSection& level = gameplay.Section(section);
        const std::string name = level.Value("Name");
        const std::string picture = level.Value("Picture");
        // Without a Name the section stands in. A Picture of "Ice" gives the alias "IceSmall",
        // none gives "ArenaSmall".
        arenas.push_back({section, name.empty() ? section : name,
                          (picture.empty() ? std::string("Arena") : picture) + "Small"});
    }
}

bool ArenaChoice::ReadRotate(IniFile settings)
{
    std::string value = settings.Section("Match").Value("Arenas");
    std::transform(value.begin(), value.end(), value.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return value == "rotate";
}

void ArenaChoice::ChooseTheFollowing()
{
    // With three arenas, index 2 wraps to (2 + 1) % 3 = 0.
    next = (next + 1) % arenas.size();
}

bool ArenaChoice::Choose(const std::string& section)
{
    const auto found =
        std::find_if(arenas.begin(), arenas.end(),
                     [&section](const Arena& arena) { return arena.section == section; });
    if (found == arenas.end())
    {
        return false;
    }
    next = static_cast<std::size_t>(found - arenas.begin());
    return true;
}

void ArenaChoice::MatchPlayed()
{
    if (rotate)
    {
        ChooseTheFollowing();
    }
}
