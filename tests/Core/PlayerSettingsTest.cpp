#include "Core/PlayerSettings.h"

#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <csignal>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
using Environment = PlayerSettings::Environment;
using std::nullopt;

TEST(PlayerSettingsFolder, FollowsTheUserFolderRules)
{
    struct Case
    {
        const char* what;
        Environment environment;
        std::optional<fs::path> folder;
    };
    const std::vector<Case> cases = {
        {"XDG_CONFIG_HOME first",
         {"/x/config", "/home/p", "/home/a", nullopt},
         "/x/config/tinkerfell"},
        {"trailing slash", {"/x/config/", "/home/p", nullopt, nullopt}, "/x/config/tinkerfell"},
        {"XDG_CONFIG_HOME unset",
         {nullopt, "/home/p", "/home/a", nullopt},
         "/home/p/.config/tinkerfell"},
        {"XDG_CONFIG_HOME empty", {"", "/home/p", nullopt, nullopt}, "/home/p/.config/tinkerfell"},
        {"XDG_CONFIG_HOME relative is ignored",
         {"config", "/home/p", nullopt, nullopt},
         "/home/p/.config/tinkerfell"},
        {"no HOME: the account's home",
         {nullopt, nullopt, "/home/a", nullopt},
         "/home/a/.config/tinkerfell"},
        {"empty HOME", {"", "", "/home/a", nullopt}, "/home/a/.config/tinkerfell"},
        {"relative HOME", {nullopt, "p", "/home/a", nullopt}, "/home/a/.config/tinkerfell"},
        {"nothing at all", {nullopt, nullopt, nullopt, nullopt}, nullopt},
        {"nothing absolute", {"c", "h", "a", nullopt}, nullopt},
        {"empty everything", {"", "", "", nullopt}, nullopt},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(PlayerSettings::UserFolder(c.environment), c.folder) << c.what;
    }
}

TEST(PlayerSettingsFolder, DataFolderFollowsXdgDataHomeThenHome)
{
    struct Case
    {
        const char* what;
        Environment environment;
        std::optional<fs::path> folder;
    };
    const std::vector<Case> cases = {
        {"XDG_DATA_HOME first",
         {"/x/config", "/home/p", "/home/a", "/x/data"},
         "/x/data/tinkerfell"},
        {"XDG_DATA_HOME unset",
         {"/x/config", "/home/p", nullopt, nullopt},
         "/home/p/.local/share/tinkerfell"},
        {"XDG_DATA_HOME relative is ignored",
         {nullopt, "/home/p", nullopt, "data"},
         "/home/p/.local/share/tinkerfell"},
        {"no HOME: the account's home",
         {nullopt, nullopt, "/home/a", ""},
         "/home/a/.local/share/tinkerfell"},
        {"nothing absolute", {"c", "h", "a", "d"}, nullopt},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(PlayerSettings::DataFolder(c.environment), c.folder) << c.what;
    }
}

TEST(PlayerSettingsFolder, ReadsTheProcessEnvironment)
{
    {
        ScopedEnvironment configHome("XDG_CONFIG_HOME", "/x/config");
        ScopedEnvironment home("HOME", "/home/p");
        const Environment environment = PlayerSettings::ProcessEnvironment();
        EXPECT_EQ(environment.configHome, "/x/config");
        EXPECT_EQ(environment.home, "/home/p");
    }
    ScopedEnvironment configHome("XDG_CONFIG_HOME", nullopt);
    ScopedEnvironment home("HOME", nullopt);
    const Environment environment = PlayerSettings::ProcessEnvironment();
    EXPECT_EQ(environment.configHome, nullopt);
    EXPECT_EQ(environment.home, nullopt);
    // Without HOME the account's own home folder is asked for.
    ASSERT_TRUE(environment.accountHome.has_value());
    EXPECT_EQ(environment.accountHome->front(), '/');
}

const std::string Shipped = "# shipped\n[Window]\nScreenWidth = 1280\nScreenHeight = 720\n"
                            "Fullscreen = 0\n[Sound]\nMusicVolume = 30\n";

using Snapshot = std::map<std::string, std::string>;

// A game's Config/ with the shipped settings, and a user folder beside it.
struct SettingsFolders
{
    SettingsFolders() { folder.Write("Config/Settings.ini", Shipped); }

    PlayerSettings Settings() const
    {
        return PlayerSettings(folder.path / "Config",
                              user.empty() ? nullopt : std::optional<fs::path>(user));
    }
    fs::path UserFile() const { return user / "Settings.ini"; }
    std::string UserText() const
    {
        std::ifstream in(UserFile(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Every file in the user folder, to see that no temporary one is left.
    std::vector<std::string> UserFiles() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(user))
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
        const fs::path home = folder.path / "home";
        if (fs::exists(home))
        {
            for (const auto& entry : fs::recursive_directory_iterator(home))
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
    fs::path user = folder.path / "home" / ".config" / "tinkerfell";
};

TEST(PlayerSettingsRead, TheUsersKeysWinOneByOne)
{
    SettingsFolders folders;
    folders.folder.Write("home/.config/tinkerfell/Settings.ini",
                         "[Window]\nScreenWidth = 800   # small\n[Extra]\nKey = 1\n");
    IniFile settings = folders.Settings().Read("Settings.ini");
    EXPECT_EQ(settings.Section("Window").Value("ScreenWidth"), "800");
    EXPECT_EQ(settings.Section("Window").Value("ScreenHeight"), "720");
    EXPECT_EQ(settings.Section("Window").Value("Fullscreen"), "0");
    EXPECT_EQ(settings.Section("Sound").Value("MusicVolume"), "30");
    EXPECT_EQ(settings.Section("Extra").Value("Key"), "1");
}

TEST(PlayerSettingsRead, WithoutAUsableUserFileTheShippedOnesCount)
{
    struct Case
    {
        const char* what;
        std::function<void(SettingsFolders&)> prepare;
    };
    const std::vector<Case> cases = {
        {"no user folder at all", [](SettingsFolders& f) { f.user.clear(); }},
        {"the folder is missing", [](SettingsFolders&) {}},
        {"the file is missing", [](SettingsFolders& f) { fs::create_directories(f.user); }},
        {"a folder in the file's place",
         [](SettingsFolders& f) { fs::create_directories(f.UserFile()); }},
        {"the folder is a file",
         [](SettingsFolders& f) { f.folder.Write("home/.config/tinkerfell", "[Window]\n"); }},
        {"garbage",
         [](SettingsFolders& f) {
             f.folder.Write("home/.config/tinkerfell/Settings.ini", std::string("\0\xff\x01[", 4));
         }},
    };
    for (const Case& c : cases)
    {
        SettingsFolders folders;
        c.prepare(folders);
        IniFile read = folders.Settings().Read("Settings.ini");
        EXPECT_EQ(read.Section("Window").Value("ScreenWidth"), "1280") << c.what;
        EXPECT_EQ(read.Section("Window").Value("Fullscreen"), "0") << c.what;
        EXPECT_EQ(read.Section("Sound").Value("MusicVolume"), "30") << c.what;
    }
}

// A problem with a setting names the file it came from.
TEST(PlayerSettingsRead, SaysWhichFileEachKeyComesFrom)
{
    SettingsFolders folders;
    folders.folder.Write("home/.config/tinkerfell/Settings.ini",
                         "[Window]\nScreenWidth = 100000\n[Sound]\n");
    const PlayerSettings settings = folders.Settings();
    EXPECT_EQ(settings.Origin("Settings.ini", "Window", "ScreenWidth"), folders.UserFile());
    const fs::path shipped = folders.folder.path / "Config" / "Settings.ini";
    EXPECT_EQ(settings.Origin("Settings.ini", "Window", "Fullscreen"), shipped);
    EXPECT_EQ(settings.Origin("Settings.ini", "Sound", "ScreenWidth"), shipped);
    EXPECT_EQ(settings.Origin("Settings.ini", "Sound", "MusicVolume"), shipped);
    EXPECT_EQ(PlayerSettings(folders.folder.path / "Config", std::nullopt)
                  .Origin("Settings.ini", "Window", "ScreenWidth"),
              shipped);
}

TEST(PlayerSettingsSave, CreatesTheFoldersAndTheFile)
{
    SettingsFolders folders;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(folders.Settings().Save("Settings.ini", "Sound", "MusicVolume", "35"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(folders.UserText(), "[Sound]\nMusicVolume = 35\n");
    EXPECT_EQ(folders.UserFiles(), std::vector<std::string>{"Settings.ini"});
    // The shipped file is never written.
    std::ifstream shipped(folders.folder.path / "Config" / "Settings.ini", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(shipped), {}), Shipped);
    EXPECT_EQ(folders.Settings().Read("Settings.ini").Section("Sound").Value("MusicVolume"), "35");
}

TEST(PlayerSettingsSave, KeepsThePlayersOwnLinesAndPermissions)
{
    SettingsFolders folders;
    const std::string own = "# my window\r\n[Window]\r\nScreenWidth = 800 # small\r\n\r\n"
                            "[Sound]\r\nMusicVolume = 10\r\n# the end\r\n";
    folders.folder.Write("home/.config/tinkerfell/Settings.ini", own);
    fs::permissions(folders.UserFile(), fs::perms::owner_read | fs::perms::owner_write);

    EXPECT_TRUE(folders.Settings().Save("Settings.ini", "Sound", "MusicVolume", "15"));
    EXPECT_TRUE(folders.Settings().Save("Settings.ini", "Window", "Fullscreen", "2"));
    EXPECT_EQ(folders.UserText(),
              "# my window\r\n[Window]\r\nScreenWidth = 800 # small\r\nFullscreen = 2\r\n\r\n"
              "[Sound]\r\nMusicVolume = 15\r\n# the end\r\n");
    EXPECT_EQ(fs::status(folders.UserFile()).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(folders.UserFiles(), std::vector<std::string>{"Settings.ini"});
}

TEST(PlayerSettingsSave, ALinkedFileChangesWhereItLives)
{
    SettingsFolders folders;
    const fs::path kept =
        folders.folder.Write("dotfiles/Settings.ini", "[Sound]\nMusicVolume = 5\n");
    fs::create_directories(folders.user);
    fs::create_symlink(kept, folders.UserFile());

    EXPECT_TRUE(folders.Settings().Save("Settings.ini", "Sound", "MusicVolume", "10"));
    EXPECT_TRUE(fs::is_symlink(folders.UserFile()));
    EXPECT_EQ(folders.UserText(), "[Sound]\nMusicVolume = 10\n");
    EXPECT_EQ(folders.UserFiles(), std::vector<std::string>{"Settings.ini"});
}

TEST(PlayerSettingsSave, AFailedSaveLeavesWhatWasThereAndSaysWhy)
{
    struct Case
    {
        const char* what;
        std::function<void(SettingsFolders&)> prepare;
        std::string value;
        std::string why;
    };
    const std::vector<Case> cases = {
        {"the folder is a file",
         [](SettingsFolders& f) { f.folder.Write("home/.config/tinkerfell", "mine\n"); }, "35",
         ": Not a directory\n"},
        {"a folder in the file's place",
         [](SettingsFolders& f)
         { f.folder.Write("home/.config/tinkerfell/Settings.ini/mine", "mine\n"); },
         "35", ": Is a directory\n"},
        {"a value the file cannot hold",
         [](SettingsFolders& f)
         { f.folder.Write("home/.config/tinkerfell/Settings.ini", "[Sound]\nMusicVolume = 5\n"); },
         "very loud", ": \"very loud\" cannot be written as a setting\n"},
        {"no user folder", [](SettingsFolders& f) { f.user.clear(); }, "35",
         ": neither XDG_CONFIG_HOME nor HOME names a folder for it\n"},
    };
    for (const Case& c : cases)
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

// A process number that no process has: a child's, after it has ended.
pid_t EndedProcess()
{
    const pid_t child = fork();
    if (child == 0)
    {
        _exit(0);
    }
    waitpid(child, nullptr, 0);
    return child;
}

// A game killed mid-save leaves its temporary file; the next start clears those away, and
// only those.
TEST(PlayerSettingsSave, TheNextStartRemovesWhatSavesCutShortLeftBehind)
{
    SettingsFolders folders;
    const std::string ended = std::to_string(EndedProcess());
    const std::string running = std::to_string(getppid());
    const std::string ownNumber = std::to_string(getpid());
    const std::vector<std::string> leftovers = {".Settings.ini." + ended + ".tmp",
                                                ".Bots.ini." + ended + ".tmp",
                                                ".Settings.ini." + ownNumber + ".tmp"};
    const std::vector<std::string> kept = {
        "Settings.ini",
        // Another game that runs may be saving.
        ".Settings.ini." + running + ".tmp",
        // Not of the game's naming.
        ".Settings.ini.tmp", ".Settings.ini." + ended + ".tmp.old",
        "Settings.ini." + ended + ".tmp", ".Settings.ini.0" + ended + ".tmp",
        ".Settings.ini.12x.tmp", ".notes.txt." + ended + ".tmp", ".." + ended + ".tmp",
        "." + ended + ".tmp"};
    for (const std::string& name : leftovers)
    {
        folders.folder.Write("home/.config/tinkerfell/" + name, "[Sound]\nMusicVolume = 1");
    }
    for (const std::string& name : kept)
    {
        folders.folder.Write("home/.config/tinkerfell/" + name, "mine");
    }
    // A folder of that naming is no file a save left.
    fs::create_directory(folders.user / (".Controllers.ini." + ended + ".tmp"));

    EXPECT_EQ(folders.Settings().RemoveLeftoverSaves(), 3);
    std::vector<std::string> expected = kept;
    expected.push_back(".Controllers.ini." + ended + ".tmp");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folders.UserFiles(), expected);
    EXPECT_EQ(folders.Settings().RemoveLeftoverSaves(), 0);
    // Without a user folder there is nothing to clear.
    EXPECT_EQ(PlayerSettings(folders.folder.path / "Config", std::nullopt).RemoveLeftoverSaves(),
              0);
}

// A disk that fills up mid-write: the file size limit cuts the new file short.
TEST(PlayerSettingsSaveDeathTest, AWriteCutShortLeavesTheOldFileAndNoTemporaryOne)
{
    SettingsFolders folders;
    const std::string old = "# a long comment that the new file will not have room for\n"
                            "[Sound]\nMusicVolume = 5\n";
    folders.folder.Write("home/.config/tinkerfell/Settings.ini", old);
    const auto saveWithLittleRoom = [&folders]
    {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit room{};
        getrlimit(RLIMIT_FSIZE, &room);
        const rlimit little{16, room.rlim_max};
        testing::internal::CaptureStdout();
        setrlimit(RLIMIT_FSIZE, &little);
        const bool saved = folders.Settings().Save("Settings.ini", "Sound", "MusicVolume", "35");
        setrlimit(RLIMIT_FSIZE, &room);
        std::cerr << testing::internal::GetCapturedStdout();
        std::exit(saved ? 1 : 0);
    };
    EXPECT_EXIT(saveWithLittleRoom(), ::testing::ExitedWithCode(0),
                "Settings: could not save MusicVolume to .*Settings.ini: File too large");
    EXPECT_EQ(folders.UserText(), old);
    EXPECT_EQ(folders.UserFiles(), std::vector<std::string>{"Settings.ini"});
}
} // namespace
