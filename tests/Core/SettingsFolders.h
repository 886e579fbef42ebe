#pragma once

// A game's shipped settings and a player's own folder beside them, for the settings tests.
#include "Core/PlayerSettings.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <vector>

inline const std::string Shipped = "# shipped\n[Window]\nScreenWidth = 1280\nScreenHeight = 720\n"
                                   "Fullscreen = 0\n[Sound]\nMusicVolume = 30\n";

using Snapshot = std::map<std::string, std::string>;

// A game's Config/ with the shipped settings, and a user folder beside it.
struct SettingsFolders
{
    SettingsFolders() { folder.Write("Config/Settings.ini", Shipped); }

    PlayerSettings Settings() const
    {
        return PlayerSettings(folder.path / "Config",
                              user.empty() ? std::nullopt
                                           : std::optional<std::filesystem::path>(user));
    }
    std::filesystem::path UserFile() const { return user / "Settings.ini"; }
    std::string UserText() const
    {
        std::ifstream in(UserFile(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Every file in the user folder, to see that no temporary one is left.
    std::vector<std::string> UserFiles() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(user))
        {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // Every file and folder below the home folder, with the files' contents.
    Snapshot Home() const
    {
        Snapshot files;
        const std::filesystem::path home = folder.path / "home";
        if (std::filesystem::exists(home))
        {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(home))
            {
                std::ifstream in(entry.path(), std::ios::binary);
                files[entry.path().lexically_relative(home).string()] =
                    entry.is_directory() ? "folder"
                                         : std::string(std::istreambuf_iterator<char>(in), {});
            }
        }
        return files;
    }

    TempFolder folder;
    std::filesystem::path user = folder.path / "home" / ".config" / "tinkerfell";
};

// A save that must fail: how the folders are made ready, the value saved, and the reason
// told after the file's name.
struct FailedSave
{
    const char* what;
    std::function<void(SettingsFolders&)> prepare;
    std::string value;
    std::string why;
};

// Each save fails, says why on one line, and leaves every file as it was.
inline void ExpectEachSaveFails(const std::vector<FailedSave>& cases)
{
    for (const FailedSave& c : cases)
    {
        SettingsFolders folders;
        c.prepare(folders);
        const Snapshot before = folders.Home();
        testing::internal::CaptureStdout();
        EXPECT_FALSE(folders.Settings().Save("Settings.ini", "Sound", "MusicVolume", c.value))
            << c.what;
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "Settings: could not save MusicVolume to " + folders.UserFile().string() + c.why)
            << c.what;
        EXPECT_EQ(folders.Home(), before) << c.what;
    }
}
