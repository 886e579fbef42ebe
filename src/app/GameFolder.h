#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The folder holding the game's data, Config/ and Content/: beside the executable in a
// build (build/game), or in share/tinkerfell beside the bin/ folder it was installed to,
// or wherever the player names. The game opens every file relative to it.
class GameFolder
{
public:
    // Looks for the data from the executable's real location (symbolic links followed), or
    // only in `named` when that is not empty (a relative name counts from the working
    // directory).
    static GameFolder Find(const std::filesystem::path& executable,
                           const std::filesystem::path& named);

    bool Found() const { return !found.empty(); }
    // The data folder, absolute; empty when none was found.
    const std::filesystem::path& Path() const { return found; }
    // One line for the player: where the game looked, and what to do about it.
    std::string Complaint() const;

private:
    bool SearchedFor(const std::filesystem::path& folder);

    std::filesystem::path found;
    std::vector<std::filesystem::path> searched;
    bool namedByPlayer = false;
};
