#pragma once

#include <filesystem>
#include <optional>
#include <string>

// Where this system keeps a user's own settings and the files a game writes for them.
class UserFolders
{
public:
    // What the folders are found from, apart from the process so that tests can choose it.
    struct Environment
    {
        std::optional<std::string> configHome;             // XDG_CONFIG_HOME
        std::optional<std::string> home;                   // HOME
        std::optional<std::string> accountHome;            // the home folder of the user's account
        std::optional<std::string> dataHome;               // XDG_DATA_HOME
        std::optional<std::string> appData = std::nullopt; // APPDATA (Windows), UTF-8
    };
    // This process's environment; the account is looked up only when HOME is of no use.
    static Environment ProcessEnvironment();
    // Linux: "tinkerfell" in XDG_CONFIG_HOME when that is an absolute path, else in
    // HOME/.config, else in the account's home/.config. Windows: "Tinkerfell" in APPDATA.
    // None when no absolute path is found.
    static std::optional<std::filesystem::path> Settings(const Environment& environment);
    // Linux: "tinkerfell" in XDG_DATA_HOME when that is an absolute path, else in
    // HOME/.local/share, else in the account's home/.local/share. Windows: as the settings.
    static std::optional<std::filesystem::path> Data(const Environment& environment);
    // Why there is no settings folder, for a player whose setting could not be saved.
    static const char* NoSettingsFolder();
};
