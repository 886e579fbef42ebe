/*
 * Checks how a player's settings are laid over the shipped ones, traced to their file and saved.
 * Every case starts from fresh SettingsFolders and prepares the user folder before it calls
 * Settings(), because that call takes the user path as it stands at that moment. Reading and
 * origin are decided key by key, with the shipped file behind the user's. Saves are judged by the
 * exact text of the user's file, the names in its folder and what was printed; the failing ones
 * run through ExpectEachSaveFails, which also compares the home folder before and after.
 */
#include "Core/PlayerSettings.h"

#include "Core/SettingsFolders.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace
{
using std::nullopt;

// Why a save finds no folder, in the words of the variables each system keeps it in.
#ifdef _WIN32
constexpr const char* NoSettingsFolder = "APPDATA names no folder for it";
#else
// Compared word for word with the end of the printed line, so a change of the message in the game
// needs the same change here.
constexpr const char* NoSettingsFolder = "neither XDG_CONFIG_HOME nor HOME names a folder for it";
#endif

TEST(PlayerSettingsRead, TheUsersKeysWinOneByOne)
{
    SettingsFolders folders;
    // The user's Window section holds one key, yet ScreenHeight and Fullscreen still come from the
    // shipped one: sections are merged, not replaced. The spaces and the comment after 800 are no
    // part of the value, and a section the shipped file lacks is read too.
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
             // The length is given because the text starts with a zero byte; built from the
             // pointer alone, the string would be empty and the case would test an empty file.
             f.folder.Write("home/.config/tinkerfell/Settings.ini", std::string("\0\xff\x01[", 4));
         }},
    };
    for (const Case& c : cases)
    {
        SettingsFolders folders;
        // This has to run before Settings() below: the first case clears f.user, and Settings()
        // turns an empty path into no user folder at all.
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
    // Origin goes by section and key together. The user's file has a ScreenWidth, but under
    // Window, so asking for it under Sound leads to the shipped file, as does MusicVolume, whose
    // section is there but empty.
    EXPECT_EQ(settings.Origin("Settings.ini", "Sound", "ScreenWidth"), shipped);
    EXPECT_EQ(settings.Origin("Settings.ini", "Sound", "MusicVolume"), shipped);
    // The user's file still exists on disk here; without a user folder it is not consulted.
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
    // The new file holds the one saved key and its section, not a copy of the shipped settings, so
    // the other keys keep coming from the shipped file.
    EXPECT_EQ(folders.UserText(), "[Sound]\nMusicVolume = 35\n");
    EXPECT_EQ(folders.UserFiles(), std::vector<std::string>{"Settings.ini"});
    // The shipped file is never written.
    std::ifstream shipped(folders.folder.path / "Config" / "Settings.ini", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(shipped), {}), Shipped);
    EXPECT_EQ(folders.Settings().Read("Settings.ini").Section("Sound").Value("MusicVolume"), "35");
}

TEST(PlayerSettingsSave, KeepsThePlayersOwnLines)
{
    SettingsFolders folders;
    // Windows line ends, comments and a blank line must survive both saves. The first changes 10
    // to 15 in place. The second finds no Fullscreen under Window and adds it after that section's
    // last key, before the blank line, with the same \r\n ending as its neighbours.
    const std::string own = "# my window\r\n[Window]\r\nScreenWidth = 800 # small\r\n\r\n"
                            "[Sound]\r\nMusicVolume = 10\r\n# the end\r\n";
    folders.folder.Write("home/.config/tinkerfell/Settings.ini", own);

    EXPECT_TRUE(folders.Settings().Save("Settings.ini", "Sound", "MusicVolume", "15"));
    EXPECT_TRUE(folders.Settings().Save("Settings.ini", "Window", "Fullscreen", "2"));
    EXPECT_EQ(folders.UserText(),
              "# my window\r\n[Window]\r\nScreenWidth = 800 # small\r\nFullscreen = 2\r\n\r\n"
              "[Sound]\r\nMusicVolume = 15\r\n# the end\r\n");
    EXPECT_EQ(folders.UserFiles(), std::vector<std::string>{"Settings.ini"});
}

TEST(PlayerSettingsSave, AFailedSaveLeavesWhatWasThereAndSaysWhy)
{
    // In the second case the cleared user path makes UserFile() plain "Settings.ini", so the
    // expected line reads "could not save MusicVolume to Settings.ini: " and then the reason. No
    // home folder exists there, and the comparison of snapshots proves that the save made none.
    const std::vector<FailedSave> cases = {
        {"a value the file cannot hold",
         [](SettingsFolders& f)
         { f.folder.Write("home/.config/tinkerfell/Settings.ini", "[Sound]\nMusicVolume = 5\n"); },
         "very loud", ": \"very loud\" cannot be written as a setting\n"},
        {"no user folder", [](SettingsFolders& f) { f.user.clear(); }, "35",
         std::string(": ") + NoSettingsFolder + "\n"},
    };
    ExpectEachSaveFails(cases);
}
} // namespace
