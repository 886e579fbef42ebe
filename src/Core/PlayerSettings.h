#pragma once

#include "Core/IniFile.h"
#include "platform/UserFolders.h"

#include <filesystem>
#include <optional>
#include <string>

// A player's own settings: files in the user's configuration folder that are read over
// the game's shipped ones in Config/, key by key, and saved there without ever leaving a
// half-written file behind.
class PlayerSettings
{
public:
    // What the user's folders are found from, apart from the process so that tests can
    // choose it.
    using Environment = UserFolders::Environment;
    // This process's environment; the account is looked up only when HOME is of no use.
    static Environment ProcessEnvironment();
    // Linux: "tinkerfell" in XDG_CONFIG_HOME when that is an absolute path, else in
    // HOME/.config, else in the account's home/.config; Windows: "Tinkerfell" in APPDATA.
    // None when no absolute path is found (then the shipped settings are all there is).
    static std::optional<std::filesystem::path> UserFolder(const Environment& environment);
    // Where the game keeps what it writes for the user that is not a setting (replays):
    // "tinkerfell" in XDG_DATA_HOME when that is an absolute path, else in
    // HOME/.local/share, else in the account's home/.local/share; on Windows the settings'
    // folder. None without one.
    static std::optional<std::filesystem::path> DataFolder(const Environment& environment);

    // The settings of `shippedFolder` with those of `userFolder` over them.
    PlayerSettings(std::filesystem::path shippedFolder,
                   std::optional<std::filesystem::path> userFolder);
    // The shipped Config/ of the game folder, with the folder of this process's user over it.
    static PlayerSettings ForThisPlayer();

    // The file `name` of the user's folder over the shipped one: a key the player set wins,
    // every other reads as shipped. A user file that is missing or cannot be read counts
    // as empty.
    IniFile Read(const std::string& name) const;

    // The file `key` of `section` in `name` is read from: the user's file when it sets the
    // key, else the shipped one.
    std::filesystem::path Origin(const std::string& name, const std::string& section,
                                 const std::string& key) const;

    // Sets one key in the user's file `name`, keeping the rest of it as it is; creates the
    // file and its folders when needed. The new file replaces the old one whole, or not at
    // all: on failure the old one stays, and one line saying why is printed.
    bool Save(const std::string& name, const std::string& section, const std::string& key,
              const std::string& value) const;

    // Removes what saves cut short left in the user's folder: the temporary files of this
    // game's own naming (".Settings.ini.<process>.tmp") whose process no longer runs. A game
    // that runs still may be saving; nothing else is touched. Returns how many went.
    int RemoveLeftoverSaves() const;

private:
    bool Replace(const std::filesystem::path& file, const std::string& section,
                 const std::string& key, const std::string& value, std::string& why) const;

    std::filesystem::path shippedFolder;
    std::optional<std::filesystem::path> userFolder;
};
