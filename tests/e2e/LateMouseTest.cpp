// The built game picking up an X mouse plugged in after it started: the mouse gets the next
// controller number, joins the start menu and rolls its robot onto the start box.
#include "support/GameProcess.h"
#include "support/PictureColours.h"
#include "support/PrivateXServer.h"
#include "support/TempFolder.h"
#include "support/VirtualMice.h"
#include "support/XDisplay.h"

#include <SFML/Graphics/Image.hpp>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

using namespace std::chrono_literals;

namespace
{
// Long, and over as soon as what is waited for shows: the game may run under sanitizers on
// a busy machine.
constexpr auto Patience = 180s;
constexpr const char* MatchStarted = "Warning: Couldn't initialize WaveManager class!\n";
const sf::Color Green(72, 241, 4);
const sf::Color Blue(0, 102, 236);
// The start box's middle in view units.
const sf::Vector2f StartBox(1000.0f, 430.0f);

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

// The middle of the robot drawn in this colour, in view units; none when it is not seen.
std::optional<sf::Vector2f> RobotAt(const sf::Image& picture, sf::Color colour)
{
    sf::Vector2f sum;
    int count = 0;
    for (unsigned y = 0; y < picture.getSize().y; ++y)
    {
        for (unsigned x = 0; x < picture.getSize().x; ++x)
        {
            if (NearColour(picture.getPixel(x, y), colour, 20))
            {
                sum += sf::Vector2f(static_cast<float>(x), static_cast<float>(y));
                ++count;
            }
        }
    }
    if (count < 15 || picture.getSize().x == 0)
    {
        return std::nullopt;
    }
    const float scale = 1920.0f / static_cast<float>(picture.getSize().x);
    return sum * (scale / static_cast<float>(count));
}

float Length(sf::Vector2f v)
{
    return std::hypot(v.x, v.y);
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

    // Where the robot of this colour is once it has come to rest. The wiggle turns it to
    // and fro, which shifts its drawn middle a little: it is compared with where it was
    // facing the same way, two looks before.
    std::optional<sf::Vector2f> RestingRobot(sf::Color colour)
    {
        std::optional<sf::Vector2f> seen[3];
        const bool rested = WaitFor(
            [&]
            {
                Wiggle();
                sf::Image picture;
                seen[0] = seen[1];
                seen[1] = seen[2];
                seen[2] = x11.Capture(window, picture) ? RobotAt(picture, colour) : std::nullopt;
                return seen[0] && seen[1] && seen[2] && Length(*seen[2] - *seen[0]) < 2.0f;
            },
            Patience);
        return rested ? seen[2] : std::nullopt;
    }

    // Rolls the robot of this colour onto the start box and folds it into a turret there,
    // unless the match starts before (a robot at rest beside the box may touch it). A ball's
    // speed dies away frame by frame, so how far a push carries it depends on the frame
    // time: each push is sized by how far the one before went, with the robot at rest.
    bool SteerOntoTheBox(sf::Color colour, GameProcess& game)
    {
        float unitsPerCount = 2.0f;
        for (int push = 0; push < 30; ++push)
        {
            const std::optional<sf::Vector2f> from = RestingRobot(colour);
            if (game.Output().find(MatchStarted) != std::string::npos)
            {
                return true;
            }
            if (!from)
            {
                return false;
            }
            const sf::Vector2f way = StartBox - *from;
            if (Length(way) < 40.0f)
            {
                late->Press(0, 1);
                late->Release(0, 1);
                return true;
            }
            const float counts = std::clamp(0.8f * Length(way) / unitsPerCount, 3.0f, 150.0f);
            const sf::Vector2f step = way * (counts / Length(way));
            const int dx = static_cast<int>(std::lround(step.x));
            const int dy = static_cast<int>(std::lround(step.y));
            late->Move(0, dx, dy);
            const std::optional<sf::Vector2f> to = RestingRobot(colour);
            if (!to)
            {
                return false;
            }
            const float went = Length(*to - *from);
            if (went > 5.0f)
            {
                unitsPerCount = went / std::hypot(static_cast<float>(dx), static_cast<float>(dy));
            }
        }
        return false;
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
    late->Move(0, 10, 0);
    ASSERT_TRUE(RestingRobot(Green)) << "the late mouse brought no robot";
    present.Move(0, 10, 0);
    ASSERT_TRUE(RestingRobot(Blue)) << "the mouse there at start brought no robot";
    ASSERT_TRUE(SteerOntoTheBox(Green, game)) << "Green never reached the start box";

    EXPECT_TRUE(WaitFor(
        [&]
        {
            Wiggle();
            return game.Output().find(MatchStarted) != std::string::npos;
        },
        Patience))
        << "the match never started: " << game.Output();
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
