/*
 * Reduces the configuration files that matter to a match to one 64-bit number. Hash walks the
 * folder, lets DecidesMatches choose by relative path, sorts what is left and feeds path, size and
 * contents of each file to a StateHash.
 */
#include "replay/RulesFiles.h"

#include "Core/GameFile.h"
#include "replay/StateHash.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// The files and folders of the configuration that the match's rules read.
bool DecidesMatches(const fs::path& relative)
{
    // The first part of the path decides, so "Players" takes in whatever lies below that folder,
    // at any depth.
    const std::string first = relative.begin()->string();
    // Every arena's walls and decals ("Level2Walls.txt") decide as much as the first's.
    if (first.rfind("Level", 0) == 0)
    {
        return true;
    }
    for (const char* rules : {"Gameplay.ini", "Level1Walls.txt", "Decals.ini",
                              "CommentatorSounds.ini", "Players", "PowerUp"})
    {
        if (first == rules)
        {
            return true;
        }
    }
    return false;
}
} // namespace

std::uint64_t RulesFiles::Hash(const std::string& configFolder)
{
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::recursive_directory_iterator entry(configFolder, error), end; !error && entry != end;
         entry.increment(error))
    {
        std::error_code ignored;
        const fs::path relative = entry->path().lexically_relative(configFolder);
        if (entry->is_regular_file(ignored) && DecidesMatches(relative))
        {
            files.push_back(relative);
        }
    }
    // Directories are listed in no particular order, and the hash depends on order.
    std::sort(files.begin(), files.end());
    StateHash hash;
    for (const fs::path& file : files)
    {
        std::string bytes;
        std::string why;
        GameFile::Read((fs::path(configFolder) / file).string(), GameFile::Kind::Settings, bytes,
                       why);
        // The generic form has forward slashes on every platform, so the same files hash alike.
        hash.Add(file.generic_string());
        // The size marks where the contents end, so bytes cannot move between one file's end and
        // the next one's name unnoticed.
        hash.Add(static_cast<std::uint64_t>(bytes.size()));
        hash.Add(bytes);
    }
    return hash.Value();
}
