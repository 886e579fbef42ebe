// A whole round of the game with scripted mice: two players join, one rolls onto the
// start box and turns into a turret there, the match starts, the other rolls into the
// void, the winner is named and a fresh menu returns.
#include "e2e/RoundScript.h"
#include "support/GameProcess.h"
#include "support/PictureColours.h"
#include "support/TempFolder.h"
#include "support/XDisplay.h"

#include <SFML/Graphics/Image.hpp>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <thread>

using namespace std::chrono_literals;

namespace
{
// Enough different colours that the frame shows a scene, not an empty window.
bool ShowsAScene(const sf::Image& picture)
{
    std::set<unsigned> colours;
    for (unsigned y = 0; y < picture.getSize().y; y += 7)
    {
        for (unsigned x = 0; x < picture.getSize().x; x += 7)
        {
            colours.insert(picture.getPixel(x, y).toInteger());
        }
    }
    return colours.size() > 50;
}

// Takes a picture of the window and keeps it beside the build for a person to look at.
sf::Image Screenshot(XDisplay& x11, WindowId window, const std::string& name)
{
    sf::Image picture;
    EXPECT_TRUE(x11.Capture(window, picture));
    std::filesystem::create_directories(TF_SCREENSHOT_DIR);
    picture.saveToFile(std::string(TF_SCREENSHOT_DIR) + "/" + name + ".png");
    return picture;
}

// Counts the pixels of a colour within the band where the victory text stands.
int PixelsOf(const sf::Image& picture, sf::Color colour)
{
    return PixelsNear(picture, colour, 12, 200, 290);
}

// The round is replayed in game time, so a slow machine (sanitizers, a busy machine) plays
// it later but the same: the waits are long, and end as soon as what they wait for shows.
constexpr auto Patience = 180s;

TEST(GameRound, TwoPlayersJoinPlayAMatchAndReturnToTheMenu)
{
    XDisplay x11;
    ASSERT_TRUE(x11.IsOpen()) << "the tests need an X display";
    TempFolder folder;
    MakeGameFolder(folder.path,
                   "[Window]\nScreenWidth = 960\nScreenHeight = 540\nFullscreen = 0\n");
    folder.Write("Config/Mice.txt", RoundScript());
    GameProcess game(folder.path);
    const WindowId window = x11.WaitForWindow("Tinkerfell", Patience);
    ASSERT_NE(window, 0u) << game.Output();

    std::this_thread::sleep_for(3500ms);
    EXPECT_TRUE(ShowsAScene(Screenshot(x11, window, "menu-with-robots")));

    const std::string wave = "Warning: Couldn't initialize WaveManager class!\n";
    ASSERT_TRUE(WaitFor([&] { return game.Output().find(wave) != std::string::npos; }, Patience))
        << "the match never started: " << game.Output();
    std::this_thread::sleep_for(2500ms);
    EXPECT_TRUE(ShowsAScene(Screenshot(x11, window, "match")));

    // Green's victory text, in green.
    sf::Image end;
    EXPECT_TRUE(WaitFor(
        [&]
        {
            x11.Capture(window, end);
            return PixelsOf(end, sf::Color(72, 241, 4)) > 100;
        },
        Patience))
        << "no winner named";
    end.saveToFile(std::string(TF_SCREENSHOT_DIR) + "/victory.png");

    // Two seconds later the menu's yard is back.
    EXPECT_TRUE(x11.ShowsMenu(window, Patience)) << "no fresh menu";
    x11.TapKey(window, EscapeKeysym);
    EXPECT_EQ(game.Wait(Patience), 0);
    const std::string& output = game.Output();
    EXPECT_NE(output.find(wave), std::string::npos);
}
} // namespace
