// Matches the game keeps as replays, watched again: with R from the start menu, which comes
// back afterwards, and with --replay FILE, which quits afterwards; a file that is no replay
// is refused in one line before any window opens.
#include "e2e/RoundScript.h"
#include "support/GameProcess.h"
#include "support/TempFolder.h"
#include "support/XDisplay.h"

#include <SFML/Graphics/Image.hpp>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace
{
constexpr auto Patience = 300s;
constexpr unsigned long RKeysym = 0x72;
const std::string MatchStarts = "Warning: Couldn't initialize WaveManager class!\n";

fs::path GameFolder(const TempFolder& folder, const std::string& moreSettings = "")
{
    MakeGameFolder(folder.path,
                   "[Window]\nScreenWidth = 960\nScreenHeight = 540\nFullscreen = 0\n" +
                       moreSettings);
    folder.Write("Config/Mice.txt", SoloJoinScript());
    return folder.path;
}

std::vector<fs::path> Replays(const fs::path& gameFolder)
{
    std::vector<fs::path> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(ReplayFolder(gameFolder), error))
    {
        files.push_back(entry.path());
    }
    return files;
}

// Whether the middle of the window shows the menu's yard (a match shows the arena there).
bool ShowsTheYard(XDisplay& x11, WindowId window)
{
    const WindowSize size = x11.Size(window);
    unsigned long rgb = 0;
    return x11.Pixel(window, static_cast<int>(size.width / 2),
                     static_cast<int>(size.height * 5 / 9), rgb) &&
           CloseTo(rgb, 44, 52, 72);
}

void Keep(const sf::Image& picture, const std::string& name)
{
    fs::create_directories(TF_SCREENSHOT_DIR);
    picture.saveToFile(std::string(TF_SCREENSHOT_DIR) + "/" + name);
}

// Plays a match against two bots for a few seconds, then quits with Escape: what was
// played so far is kept (or, with recording off, not).
int PlayAWhileAndQuit(XDisplay& x11, const fs::path& gameFolder, std::string& output)
{
    GameProcess game(InGameFolder(gameFolder, {"--bots", "2"}));
    const WindowId window = x11.WaitForWindow("Tinkerfell", Patience);
    if (window == 0 ||
        !WaitFor([&] { return game.Output().find(MatchStarts) != std::string::npos; }, Patience))
    {
        output = game.Output();
        return -1;
    }
    std::this_thread::sleep_for(3000ms);
    x11.TapKey(window, EscapeKeysym);
    const int exit = game.Wait(Patience);
    output = game.Output();
    return exit;
}

TEST(Replays, AMatchIsKeptAndPlaysAgainWithReplayThenTheGameQuits)
{
    XDisplay x11;
    ASSERT_TRUE(x11.IsOpen()) << "the tests need an X display";
    TempFolder folder;
    const fs::path game = GameFolder(folder);
    std::string played;
    ASSERT_EQ(PlayAWhileAndQuit(x11, game, played), 0) << played;
    const std::vector<fs::path> kept = Replays(game);
    ASSERT_EQ(kept.size(), 1u) << played;
    EXPECT_EQ(kept[0].extension(), ".tfreplay");

    GameProcess watching(InGameFolder(game, {"--replay", kept[0].string()}));
    const WindowId window = x11.WaitForWindow("Tinkerfell", Patience);
    ASSERT_NE(window, 0u) << watching.Output();
    ASSERT_TRUE(
        WaitFor([&] { return watching.Output().find(MatchStarts) != std::string::npos; }, Patience))
        << watching.Output();
    // The countdown is over and the robots roll as they did.
    std::this_thread::sleep_for(2500ms);
    sf::Image replay;
    EXPECT_TRUE(x11.Capture(window, replay));
    Keep(replay, "replay.png");
    // The recorded steps run out and the game quits by itself.
    EXPECT_EQ(watching.Wait(Patience), 0) << watching.Output();
    for (const char* robot : {": Replay of Green\n", ": Replay of Blue\n", ": Replay of Yellow\n"})
    {
        EXPECT_NE(watching.Output().find(robot), std::string::npos) << watching.Output();
    }
    EXPECT_EQ(watching.Output().find("differs from its recording"), std::string::npos)
        << watching.Output();
    EXPECT_EQ(Replays(game), kept) << "watching a replay records nothing";
}

TEST(Replays, RInTheMenuPlaysTheLastMatchAndTheMenuComesBack)
{
    XDisplay x11;
    ASSERT_TRUE(x11.IsOpen()) << "the tests need an X display";
    TempFolder folder;
    const fs::path game = GameFolder(folder);
    std::string played;
    ASSERT_EQ(PlayAWhileAndQuit(x11, game, played), 0) << played;
    ASSERT_EQ(Replays(game).size(), 1u) << played;
    // Nobody joins this time: the script's mouse stays still.
    folder.Write("Config/Mice.txt", "mouse One\n");

    GameProcess menu(InGameFolder(game, {"--bots", "1"}));
    const WindowId window = x11.WaitForWindow("Tinkerfell", Patience);
    ASSERT_NE(window, 0u) << menu.Output();
    ASSERT_TRUE(x11.ShowsMenu(window, Patience)) << menu.Output();
    std::this_thread::sleep_for(500ms);
    sf::Image hint;
    EXPECT_TRUE(x11.Capture(window, hint));
    Keep(hint, "menu-replay-hint.png");

    x11.TapKey(window, RKeysym);
    ASSERT_TRUE(
        WaitFor([&] { return menu.Output().find(MatchStarts) != std::string::npos; }, Patience))
        << menu.Output();
    // The menu's last frame stays on the screen until the replay draws its first.
    ASSERT_TRUE(WaitFor([&] { return !ShowsTheYard(x11, window); }, Patience));
    // The replay ends with its last step; the menu is back and the game still runs.
    EXPECT_TRUE(x11.ShowsMenu(window, Patience)) << menu.Output();
    EXPECT_TRUE(menu.Running());
    x11.TapKey(window, EscapeKeysym);
    EXPECT_EQ(menu.Wait(Patience), 0);
    EXPECT_EQ(menu.Output().find("differs from its recording"), std::string::npos) << menu.Output();
}

TEST(Replays, RecordingTurnedOffKeepsNothing)
{
    XDisplay x11;
    ASSERT_TRUE(x11.IsOpen()) << "the tests need an X display";
    TempFolder folder;
    const fs::path game = GameFolder(folder, "[Match]\nReplays = 0\n");
    std::string played;
    ASSERT_EQ(PlayAWhileAndQuit(x11, game, played), 0) << played;
    EXPECT_TRUE(Replays(game).empty());
}

TEST(Replays, AFileThatIsNoReplayIsRefusedInOneLineWithoutAWindow)
{
    TempFolder folder;
    const fs::path game = GameFolder(folder);
    const fs::path notReplay = folder.Write("notes.tfreplay", "shopping list\n");
    const struct
    {
        fs::path file;
        std::string why;
    } cases[] = {
        {notReplay, "not a replay of this game"},
        {folder.path / "missing.tfreplay", "no such file"},
        {folder.path / "Config", "Is a directory"},
    };
    for (const auto& c : cases)
    {
        GameProcess watching(InGameFolder(game, {"--replay", c.file.string()}));
        EXPECT_EQ(watching.Wait(Patience), 255) << c.file;
        EXPECT_EQ(watching.Output(),
                  "Replay: " + c.file.string() + ": " + c.why + "; it is not played\n");
    }
}
} // namespace
