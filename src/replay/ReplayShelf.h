#pragma once

#include "replay/Recording.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

// Where the matches are kept: "replays" in the game's data folder of the user, the newest
// `Kept` of them; older ones go as new ones come. Recording may be turned off.
class ReplayShelf
{
public:
    static constexpr std::size_t Kept = 20;
    static constexpr const char* Extension = ".tfreplay";

    // `folder`: the replays' own folder; none when the user has no data folder (nothing is
    // kept then). `recording`: whether matches are kept at all.
    ReplayShelf(std::optional<std::filesystem::path> folder, bool recording);
    // The shelf of this process's user, as "Settings.ini" [Match] Replays turns it on or off.
    static ReplayShelf ForThisPlayer(bool recording);

    bool Records() const { return recording && folder.has_value(); }
    // Keeps `match` as the newest replay and lets the oldest beyond `Kept` go; false after a
    // line saying why it could not be written (the game plays on).
    bool Keep(const Recording& match) const;
    // The newest replay kept; none when there is none.
    std::optional<std::filesystem::path> Newest() const;
    const std::optional<std::filesystem::path>& Folder() const { return folder; }

private:
    std::filesystem::path FreshName() const;
    void LetOldestGo() const;

    std::optional<std::filesystem::path> folder;
    bool recording;
};
