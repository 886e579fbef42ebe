// One person against computer players: the game started with --bots, the bots join the
// menu, the person rolls onto the start box and the match against the bots is played to
// its end.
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

namespace
{
// Game time: a slow machine plays the same match, later.
constexpr auto Patience = 300s;

TEST(BotMatch, OnePersonPlaysAWholeMatchAgainstThreeBots)
{
    XDisplay x11;
    ASSERT_TRUE(x11.IsOpen()) << "the tests need an X display";
    TempFolder folder;
    MakeGameFolder(folder.path,
                   "[Window]\nScreenWidth = 960\nScreenHeight = 540\nFullscreen = 0\n");
    folder.Write("Config/Mice.txt", SoloJoinScript());
    const std::filesystem::path mine = UserSettingsFolder(folder.path);
    std::filesystem::create_directories(mine);
    std::ofstream(mine / "Bots.ini") << "[Bots]\nLevel = hard\n";
    GameProcess game(InGameFolder(folder.path, {"--bots", "3"}));
    const WindowId window = x11.WaitForWindow("Tinkerfell", Patience);
    ASSERT_NE(window, 0u) << game.Output();

    const std::string wave = "Warning: Couldn't initialize WaveManager class!\n";
    ASSERT_TRUE(WaitFor([&] { return game.Output().find(wave) != std::string::npos; }, Patience))
        << "the match never started: " << game.Output();
    for (const char* bot : {"Connected: 1: Bot 1 (hard)\n", "Connected: 2: Bot 2 (hard)\n",
                            "Connected: 3: Bot 3 (hard)\n"})
    {
        EXPECT_NE(game.Output().find(bot), std::string::npos) << bot << " in " << game.Output();
    }
    std::this_thread::sleep_for(4000ms);
    sf::Image match;
    EXPECT_TRUE(x11.Capture(window, match));
    std::filesystem::create_directories(TF_SCREENSHOT_DIR);
    match.saveToFile(std::string(TF_SCREENSHOT_DIR) + "/match-against-bots.png");

    EXPECT_TRUE(x11.ShowsMenu(window, Patience)) << "the match against the bots never ended";
    x11.TapKey(window, EscapeKeysym);
    EXPECT_EQ(game.Wait(Patience), 0);
}
} // namespace
