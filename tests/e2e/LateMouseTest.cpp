// The built game picking up an X mouse plugged in after it started: the mouse gets the next
// controller number, joins the start menu and rolls its robot onto the start box.
#include "support/GameProcess.h"
#include "support/PrivateXServer.h"
#include "support/TempFolder.h"
#include "support/VirtualMice.h"
#include "support/XDisplay.h"
#include "support/YardSteering.h"

#include <SFML/Graphics/Image.hpp>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

using namespace std::chrono_literals;

namespace
{
// How many controllers the game listed at start: the numbered lines after its heading.
int ListedControllers(const std::string& output)
{
    const std::string heading = "Mouse Devices: \n";
    std::size_t at = output.find(heading);
    if (at == std::string::npos)
    {
        return -1;
    }
    at += heading.size();
    int count = 0;
    for (;;)
    {
        const std::string number = std::to_string(count) + ": ";
        const std::size_t end = output.find('\n', at);
        if (end == std::string::npos || output.compare(at, number.size(), number) != 0)
        {
            return count;
        }
        ++count;
        at = end + 1;
    }
}

class LateMouse : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.Running());
        ASSERT_TRUE(present.Ready());
        MakeGameFolder(folder.path, "[Window]\nScreenWidth=960\nScreenHeight=540\nFullscreen=0\n");
        folder.Write("Config/MouseKit.ini", "[MouseKit]\nBackend = xinput2\nVirtualDevices = 1\n");
    }

    // Moves each mouse by a count up or down, turn about: enough to keep a joined robot
    // awake, too little to move it or to join.
    void Wiggle()
    {
        wiggle = -wiggle;
        present.Move(0, 0, wiggle);
        if (late)
        {
            late->Move(0, 0, wiggle);
        }
    }

    // The late mouse steers; both mice keep their robots awake.
    YardSteering Yard()
    {
        return YardSteering(x11, window,
                            {[this] { Wiggle(); },
                             [this](int dx, int dy)
                             {
                                 late->Move(0, dx, dy);
                                 return true;
                             },
                             [this]
                             {
                                 late->Press(0, 1);
                                 late->Release(0, 1);
                                 return true;
                             }});
    }

    PrivateXServer server;
    VirtualMice present{1};
    TempFolder folder;
    XDisplay x11;
    WindowId window = 0;
    std::unique_ptr<VirtualMice> late;
    int wiggle = 1;
};

TEST_F(LateMouse, GetsTheNextNumberJoinsAndRollsOntoTheStartBox)
{
    GameProcess game(folder.path);
    window = x11.WaitForWindow("Tinkerfell", Patience);
    ASSERT_NE(window, 0u) << game.Output();
    // The menu's yard is drawn: the list is printed and the mice are being read.
    ASSERT_TRUE(x11.ShowsMenu(window, Patience));
    const int listed = ListedControllers(game.Output());
    ASSERT_GT(listed, 1) << game.Output();

    late = std::make_unique<VirtualMice>(1, "late");
    ASSERT_TRUE(late->Ready());
    const std::string connected =
        "Connected: " + std::to_string(listed) + ": " + late->Name(0) + "\n";
    ASSERT_TRUE(
        WaitFor([&] { return game.Output().find(connected) != std::string::npos; }, Patience))
        << game.Output();

    // The late mouse joins first, as Green; the one there at start joins after it, as Blue.
    YardSteering yard = Yard();
    late->Move(0, 10, 0);
    ASSERT_TRUE(yard.RestingRobot(Green)) << "the late mouse brought no robot";
    present.Move(0, 10, 0);
    ASSERT_TRUE(yard.RestingRobot(Blue)) << "the mouse there at start brought no robot";
    ASSERT_TRUE(yard.SteerOntoTheBox(Green, game)) << "Green never reached the start box";

    EXPECT_TRUE(yard.MatchStarts(game)) << "the match never started: " << game.Output();
    // For a person to look at: the match with Green's and Blue's health bars.
    sf::Image match;
    EXPECT_TRUE(x11.Capture(window, match));
    std::filesystem::create_directories(TF_SCREENSHOT_DIR);
    match.saveToFile(std::string(TF_SCREENSHOT_DIR) + "/late-mouse-match.png");

    x11.TapKey(window, EscapeKeysym);
    EXPECT_EQ(game.Wait(Patience), 0);
    // Announced once, not again for the devices made with it.
    const std::string& output = game.Output();
    EXPECT_EQ(output.find("Connected: "), output.rfind("Connected: ")) << output;
}
} // namespace
