/*
 * Keeps recordings as files in one folder and orders them by name alone. Keep saves under a name
 * from FreshName and then lets LetOldestGo delete from the front of the sorted list, while Newest
 * takes its back. All of them list the folder anew through KeptIn, so no list is held between
 * calls, and a change to the naming must keep later names sorting last.
 */
#include "replay/ReplayShelf.h"

#include "Core/PlayerSettings.h"
#include "platform/LocalTime.h"
#include "replay/ReplayWriter.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// The replays in `folder`, oldest first: their names begin with the time they were kept.
std::vector<fs::path> KeptIn(const fs::path& folder)
{
    std::vector<fs::path> kept;
    std::error_code error;
    // With an error code, a folder that does not exist yields an empty list here instead of an
    // exception.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
    {
        std::error_code ignored;
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file(ignored) && name.front() != '.' &&
            entry.path().extension() == ReplayShelf::Extension)
        {
            kept.push_back(entry.path());
        }
    }
    std::sort(kept.begin(), kept.end());
    return kept;
}
} // namespace

ReplayShelf::ReplayShelf(std::optional<fs::path> replayFolder, bool recordMatches)
    : folder(std::move(replayFolder)), recording(recordMatches)
{
}

ReplayShelf ReplayShelf::ForThisPlayer(bool recording)
{
    std::optional<fs::path> data = PlayerSettings::DataFolder(PlayerSettings::ProcessEnvironment());
    return ReplayShelf(data ? std::optional<fs::path>(*data / "replays") : std::nullopt, recording);
}

bool ReplayShelf::Keep(const Recording& match) const
{
    // This check also guards the folder itself: FreshName and LetOldestGo dereference it without
    // asking whether there is one.
    if (!Records())
    {
        return false;
    }
    std::error_code error;
    fs::create_directories(*folder, error);
    const fs::path file = FreshName();
    std::string why = error ? error.message() : "";
    // A folder that could not be made skips the save, and `why` then already holds the reason.
    if (error || !ReplayWriter::Save(file, match, why))
    {
        std::cout << "Replay: could not keep the match in " << file.string() << ": " << why << '\n'
                  << std::flush;
        return false;
    }
    // Old replays go after the new one is written, so a failed save costs none of them.
    LetOldestGo();
    return true;
}

// "20270102-201500-000.tfreplay": the time it was kept, and a number for matches kept in
// the same second, one past the last of them (never a freed one, which would sort first),
// so that names sort as the matches came.
fs::path ReplayShelf::FreshName() const
{
    const std::time_t now = std::time(nullptr);
    const std::tm local = LocalTime::Of(now);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    int number = 0;
    for (const fs::path& kept : KeptIn(*folder))
    {
        const std::string name = kept.stem().string();
        const std::string prefix = std::string(stamp) + "-";
        // The rest of the name must be digits, because std::stoi throws on text that does not
        // start with a number.
        if (name.rfind(prefix, 0) == 0 && name.size() > prefix.size() &&
            name.find_first_not_of("0123456789", prefix.size()) == std::string::npos)
        {
            // With 000 and 002 kept in this second the result is 003, not the free 001. Six digits
            // at most keep std::stoi within the range of int.
            number = std::max(number, std::stoi(name.substr(prefix.size(), 6)) + 1);
        }
    }
    char name[64];
    std::snprintf(name, sizeof name, "%s-%03d%s", stamp, number, Extension);
    return *folder / name;
}

void ReplayShelf::LetOldestGo() const
{
    const std::vector<fs::path> kept = KeptIn(*folder);
    // Adding to n avoids kept.size() - Kept, which would wrap around with fewer than 20 files.
    // With 22 files, n takes the values 0 and 1, and the two oldest go.
    for (std::size_t n = 0; n + Kept < kept.size(); ++n)
    {
        std::error_code ignored;
        fs::remove(kept[n], ignored);
    }
}

std::optional<fs::path> ReplayShelf::Newest() const
{
    if (!folder)
    {
        return std::nullopt;
    }
    const std::vector<fs::path> kept = KeptIn(*folder);
    return kept.empty() ? std::nullopt : std::optional<fs::path>(kept.back());
}
