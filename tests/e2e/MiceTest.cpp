// The built game finding real X mice: two virtual mice on an X server of the test's own.
#include "support/GameProcess.h"
#include "support/PictureColours.h"
#include "support/PrivateXServer.h"
#include "support/TempFolder.h"
#include "support/VirtualMice.h"
#include "support/XDisplay.h"

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>
#include <thread>

using namespace std::chrono_literals;

namespace
{
class GameMice : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.Running());
        ASSERT_TRUE(mice.Ready());
    }

    // Starts the game with these kit settings, lets `play` drive the mice, quits with
    // Escape; returns what the game printed.
    template <typename Play> std::string RunAndQuit(const std::string& kitSettings, Play play)
    {
        TempFolder folder;
        MakeGameFolder(folder.path, "[Window]\nScreenWidth=960\nScreenHeight=540\nFullscreen=0\n");
        folder.Write("Config/MouseKit.ini", kitSettings);
        GameProcess game(folder.path);
        XDisplay x11;
        const WindowId window = x11.WaitForWindow("Tinkerfell", 20s);
        EXPECT_NE(window, 0u) << game.Output();
        play();
        x11.TapKey(window, EscapeKeysym);
        EXPECT_EQ(game.Wait(20s), 0);
        return game.Output();
    }

    PrivateXServer server;
    VirtualMice mice{2};
};

TEST_F(GameMice, ListsEveryXMouseAndRunsWithThem)
{
    const std::string output = RunAndQuit("[MouseKit]\nBackend = xinput2\nVirtualDevices = 1\n",
                                          [this]
                                          {
                                              // The mice keep working while the game runs;
                                              // unplugging one does not upset it.
                                              mice.Move(0, 10, 0);
                                              mice.Press(1, 1);
                                              mice.Release(1, 1);
                                              mice.Unplug(1);
                                          });
    // The X server's own pointer comes first, then the two mice in the order they were made.
    EXPECT_EQ(output.rfind("Mouse Devices: \n0: ", 0), 0u) << output;
    EXPECT_NE(output.find("\n1: " + mice.Name(0) + "\n2: " + mice.Name(1) + "\n"),
              std::string::npos)
        << output;
}

TEST_F(GameMice, EachXMouseBringsItsOwnRobot)
{
    sf::Image menu;
    RunAndQuit("[MouseKit]\nBackend = xinput2\nVirtualDevices = 1\n",
               [this, &menu]
               {
                   XDisplay x11;
                   const WindowId window = x11.WaitForWindow("Tinkerfell", 20s);
                   // The mice join once the menu runs, after the content has loaded.
                   EXPECT_TRUE(x11.ShowsMenu(window, 20s));
                   // Sideways to join, then up towards the top of the yard, in view.
                   for (int mouse : {0, 1})
                   {
                       mice.Move(mouse, 10, 0);
                   }
                   std::this_thread::sleep_for(300ms);
                   for (int step = 0; step < 20; ++step)
                   {
                       mice.Move(0, 0, -40);
                       mice.Move(1, 0, -40);
                       std::this_thread::sleep_for(50ms);
                   }
                   std::this_thread::sleep_for(1500ms);
                   EXPECT_TRUE(x11.Capture(window, menu));
               });
    // The first robot to join is Green, the second Blue; each mouse steers its own.
    EXPECT_GT(PixelsNear(menu, sf::Color(72, 241, 4), 20), 40);
    EXPECT_GT(PixelsNear(menu, sf::Color(0, 102, 236), 20), 40);
}

TEST_F(GameMice, LeavesTheServersTestDevicesOutByDefault)
{
    const std::string output = RunAndQuit("[MouseKit]\nBackend = xinput2\n", [] {});
    EXPECT_EQ(output.rfind("Mouse Devices: \n0: ", 0), 0u) << output;
    EXPECT_EQ(output.find("XTEST"), std::string::npos) << output;
    EXPECT_EQ(output.find("\n1: "), std::string::npos) << output;
}
} // namespace
