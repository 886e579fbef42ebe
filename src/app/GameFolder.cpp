/*
 * Finds the data folder by trying candidates in turn and remembers each one tried. Find picks the
 * candidates, SearchedFor tests and records them, and Complaint builds its message from that
 * record.
 */
#include "app/GameFolder.h"

namespace fs = std::filesystem;

namespace
{
bool HoldsGameData(const fs::path& folder)
{
    // With an error code, a missing or unreachable folder answers false instead of throwing.
    std::error_code error;
    return fs::is_directory(folder / "Config", error) &&
           fs::is_directory(folder / "Content", error);
}
} // namespace

GameFolder GameFolder::Find(const fs::path& executable, const fs::path& named)
{
    GameFolder folder;
    std::error_code error;
    if (!named.empty())
    {
        folder.namedByPlayer = true;
        folder.SearchedFor(fs::absolute(named, error));
        return folder;
    }
    // A link to the game (one in ~/bin, say) leads to where the game really lies.
    const fs::path real = fs::canonical(executable, error);
    if (error)
    {
        return folder;
    }
    const fs::path beside = real.parent_path();
    if (!folder.SearchedFor(beside))
    {
        // For a game at /usr/bin/tinkerfell this is /usr/share/tinkerfell.
        folder.SearchedFor(beside.parent_path() / "share" / "tinkerfell");
    }
    return folder;
}

bool GameFolder::SearchedFor(const fs::path& folder)
{
    // Recorded before the test, so that Complaint can also name the places that failed.
    searched.push_back(folder.lexically_normal());
    if (!HoldsGameData(folder))
    {
        return false;
    }
    std::error_code error;
    found = fs::canonical(folder, error);
    return !error;
}

std::string GameFolder::Complaint() const
{
    // Nothing was searched when the executable's own path could not be resolved and no folder was
    // named.
    if (searched.empty())
    {
        return "Error: Couldn't tell where the game lies, so its data (Config/ and Content/) "
               "was not found; name its folder with --data DIR.\n";
    }
    std::string places;
    for (const fs::path& folder : searched)
    {
        places += (places.empty() ? "" : " or ") + folder.string();
    }
    const char* advice = namedByPlayer ? "check the folder --data names"
                                       : "reinstall the game, or rebuild it (scripts/play)";
    return "Error: Couldn't find the game's data (Config/ and Content/) in " + places + "; " +
           advice + ".\n";
}
