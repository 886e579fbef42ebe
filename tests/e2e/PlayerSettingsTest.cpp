// The built game reading the player's own settings over its shipped ones, and keeping the
// music volume the player chooses.
#include "support/GameProcess.h"
#include "support/TempFolder.h"
#include "support/XDisplay.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace
{
void WriteUserSettings(const fs::path& gameFolder, const std::string& name, const std::string& text)
{
    fs::create_directories(UserSettingsFolder(gameFolder));
    std::ofstream(UserSettingsFolder(gameFolder) / name, std::ios::binary) << text;
}

std::string UserSettings(const fs::path& gameFolder, const std::string& name)
{
    std::ifstream in(UserSettingsFolder(gameFolder) / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(PlayerSettingsGame, TheUsersWindowSizeOverTheShippedMode)
{
    XDisplay x11;
    ASSERT_TRUE(x11.IsOpen()) << "the tests need an X display";
    TempFolder folder;
    MakeGameFolder(folder.path,
                   "[Window]\nScreenWidth = 960\nScreenHeight = 540\nFullscreen = 2\n");
    WriteUserSettings(folder.path, "Settings.ini", "[Window]\nScreenWidth=800\nScreenHeight=450\n");
    GameProcess game(folder.path);

    const WindowId window = x11.WaitForWindow("Tinkerfell", 20s);
    ASSERT_NE(window, 0u) << game.Output();
    EXPECT_EQ(x11.Size(window), (WindowSize{800, 450}));
    // The shipped file's borderless mode still holds.
    EXPECT_FALSE(x11.WantsFrame(window));

    x11.TapKey(window, EscapeKeysym);
    EXPECT_EQ(game.Wait(20s), 0);
}

TEST(PlayerSettingsGame, TheUsersMouseKitSettingsOverTheShippedOnes)
{
    TempFolder folder;
    // An unknown window mode ends the game right after it has listed its mice.
    MakeGameFolder(folder.path, "[Window]\nScreenWidth=960\nScreenHeight=540\nFullscreen=3\n");
    const fs::path script =
        folder.Write("Elsewhere/Mice.txt", "mouse Left\nmouse Middle\nmouse Right\n");
    // The backend stays the shipped script; only the script's path is the player's.
    WriteUserSettings(folder.path, "MouseKit.ini",
                      "[MouseKit]\nScript = " + script.string() + "\n");
    GameProcess game(folder.path);
    EXPECT_EQ(game.Wait(20s), 255);
    EXPECT_EQ(game.Output(), "Mouse Devices: \n0: Left\n1: Middle\n2: Right\n"
                             "Config/Settings.ini: [Window] Fullscreen must be 0 (a window), 1 "
                             "(full screen) or 2 (borderless), not '3'\n"
                             "Error: Couldn't initalize RenderWindow!\n");
}

TEST(PlayerSettingsGame, AnUnknownBackendNamesThePlayersOwnFile)
{
    TempFolder folder;
    MakeGameFolder(folder.path, "[Window]\nScreenWidth=960\nScreenHeight=540\nFullscreen=0\n");
    WriteUserSettings(folder.path, "MouseKit.ini", "[MouseKit]\nBackend = gopher\n");
    GameProcess game(folder.path);
    EXPECT_EQ(game.Wait(20s), 255);
    EXPECT_EQ(game.Output(), "Mouse kit: no mouse found: unknown backend \"gopher\" in " +
                                 (UserSettingsFolder(folder.path) / "MouseKit.ini").string() +
                                 " (use auto, evdev, xinput2 or script)\n"
                                 "Error: Couldn't initialize InputManager!\n");
}

// A FIFO in place of a settings file would stop an ordinary open for good, silently.
TEST(PlayerSettingsGame, FifosInPlaceOfTheSettingsFilesAreNamedAndPassedBy)
{
    TempFolder folder;
    // An unknown window mode ends the game right after it has read the settings.
    MakeGameFolder(folder.path, "[Window]\nScreenWidth=960\nScreenHeight=540\nFullscreen=3\n");
    fs::create_directories(UserSettingsFolder(folder.path));
    const char* const names[] = {"Settings.ini", "MouseKit.ini", "Bots.ini", "Controllers.ini"};
    for (const char* name : names)
    {
        ASSERT_EQ(mkfifo((UserSettingsFolder(folder.path) / name).c_str(), 0600), 0);
    }
    GameProcess game(folder.path);
    EXPECT_EQ(game.Wait(20s), 255) << game.Output();
    const std::string& output = game.Output();
    for (const char* name : names)
    {
        EXPECT_NE(output.find((UserSettingsFolder(folder.path) / name).string() +
                              ": not a plain file (a FIFO or a device); it is not read\n"),
                  std::string::npos)
            << name << "\n"
            << output;
    }
    const std::string error = "Error: Couldn't initalize RenderWindow!\n";
    EXPECT_EQ(output.substr(output.size() - std::min(output.size(), error.size())), error);
}

// Starts the game, taps the keys on its window, quits with Escape; whether it ended well.
void PlayAndQuit(const fs::path& gameFolder, const std::vector<unsigned long>& keys)
{
    XDisplay x11;
    ASSERT_TRUE(x11.IsOpen()) << "the tests need an X display";
    GameProcess game(gameFolder);
    const WindowId window = x11.WaitForWindow("Tinkerfell", 20s);
    ASSERT_NE(window, 0u) << game.Output();
    // Keys tapped before the window can take the focus would reach nobody.
    ASSERT_TRUE(x11.ShowsMenu(window, 60s)) << game.Output();
    for (const unsigned long key : keys)
    {
        x11.TapKey(window, key);
    }
    // Every key tapped before Escape is handled before the game ends.
    x11.TapKey(window, EscapeKeysym);
    EXPECT_EQ(game.Wait(20s), 0) << game.Output();
}

TEST(PlayerSettingsGame, TheMusicVolumeIsKeptForTheNextRun)
{
    TempFolder folder;
    MakeGameFolder(folder.path, "[Window]\nScreenWidth = 960\nScreenHeight = 540\nFullscreen = 0\n"
                                "[Sound]\nMusicVolume = 30\n");
    PlayAndQuit(folder.path, {KeypadPlusKeysym, KeypadPlusKeysym});
    EXPECT_EQ(UserSettings(folder.path, "Settings.ini"), "[Sound]\nMusicVolume = 40\n");

    // The next run starts at 40, not at the shipped 30.
    PlayAndQuit(folder.path, {KeypadMinusKeysym});
    EXPECT_EQ(UserSettings(folder.path, "Settings.ini"), "[Sound]\nMusicVolume = 35\n");
}
} // namespace
