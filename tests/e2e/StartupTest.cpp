// The built game as a whole process, on the virtual X display the tests run under.
#include "support/ContentFixtures.h"
#include "support/GameProcess.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"
#include "support/XDisplay.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

using namespace std::chrono_literals;

namespace
{
constexpr const char* WindowError = "Error: Couldn't initalize RenderWindow!\n";

struct FailingStart
{
    const char* what;
    std::string settings;
    // The line before the error, naming the file and the key that made the window fail.
    std::string why;
};

std::ostream& operator<<(std::ostream& out, const FailingStart& c)
{
    return out << c.what;
}

class GameStartFails : public ::testing::TestWithParam<FailingStart>
{
};

TEST_P(GameStartFails, WithTheWindowErrorAndExitCode255)
{
    TempFolder folder;
    GameProcess game(MakeGameFolder(folder.path, GetParam().settings));
    EXPECT_EQ(game.Wait(20s), 255) << GetParam().what;
    EXPECT_EQ(game.Output(), "Mouse Devices: \n0: One\n1: Two\nConfig/Settings.ini: [Window] " +
                                 GetParam().why + "\n" + WindowError)
        << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Settings, GameStartFails,
    ::testing::Values(
        FailingStart{"unknown window mode",
                     "[Window]\nScreenWidth=960\nScreenHeight=540\nFullscreen=3\n",
                     "Fullscreen must be 0 (a window), 1 (full screen) or 2 (borderless), not '3'"},
        FailingStart{"mode no number",
                     "[Window]\nScreenWidth=960\nScreenHeight=540\nFullscreen=7\n",
                     "Fullscreen must be 0 (a window), 1 (full screen) or 2 (borderless), not '7'"},
        FailingStart{"no settings file", "",
                     "ScreenWidth is not set: it must be a number of pixels from 1 to 16384"},
        FailingStart{"settings without a size", "[Window]\nFullscreen=0\n",
                     "ScreenWidth is not set: it must be a number of pixels from 1 to 16384"},
        FailingStart{"width no number", "[Window]\nScreenWidth=banana\nScreenHeight=540\n",
                     "ScreenWidth must be a number of pixels from 1 to 16384, not 'banana'"},
        FailingStart{"negative height", "[Window]\nScreenWidth=960\nScreenHeight=-540\n",
                     "ScreenHeight must be a number of pixels from 1 to 16384, not '-540'"},
        // X11 sizes are 16 bits: 100000 would wrap to a window wholly off the screen.
        FailingStart{"width beyond any screen",
                     "[Window]\nScreenWidth=100000\nScreenHeight=100000\n",
                     "ScreenWidth must be a number of pixels from 1 to 16384, not '100000'"}));

struct NoDisplay
{
    const char* what;
    // DISPLAY for the game; none: unset.
    std::optional<std::string> display;
};

std::ostream& operator<<(std::ostream& out, const NoDisplay& c)
{
    return out << c.what;
}

class GameWithoutDisplay : public ::testing::TestWithParam<NoDisplay>
{
};

// The scripted mice need no display, the window does: the game says why it cannot open
// one and ends with the window error, the mouse list it printed before kept.
TEST_P(GameWithoutDisplay, SaysSoAndFailsWithTheWindowError)
{
    TempFolder folder;
    MakeGameFolder(folder.path, "[Window]\nScreenWidth=960\nScreenHeight=540\nFullscreen=0\n");
    const ScopedEnvironment display("DISPLAY", GetParam().display);
    GameProcess game(folder.path);
    EXPECT_EQ(game.Wait(60s), 255);

    const std::string& output = game.Output();
    const std::string mice = "Mouse Devices: \n0: One\n1: Two\n";
    const std::string complaint = "No display could be opened for the game's window: ";
    EXPECT_EQ(output.rfind(mice + complaint, 0), 0u) << output;
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 5) << output;
    ASSERT_GE(output.size(), std::string(WindowError).size());
    EXPECT_EQ(output.substr(output.size() - std::string(WindowError).size()), WindowError);
}

INSTANTIATE_TEST_SUITE_P(Environment, GameWithoutDisplay,
                         ::testing::Values(NoDisplay{"unset", std::nullopt},
                                           NoDisplay{"no server", ":999"},
                                           NoDisplay{"no such host", "nohost:0"}));

struct NoMouse
{
    const char* what;
    std::string kitSettings;
    std::string script;
};

std::ostream& operator<<(std::ostream& out, const NoMouse& c)
{
    return out << c.what;
}

class GameWithoutMice : public ::testing::TestWithParam<NoMouse>
{
};

TEST_P(GameWithoutMice, SaysWhyAndFailsWithTheInputError)
{
    TempFolder folder;
    MakeGameFolder(folder.path, "[Window]\nScreenWidth=960\nScreenHeight=540\nFullscreen=0\n");
    folder.Write("Config/MouseKit.ini", GetParam().kitSettings);
    folder.Write("Config/Mice.txt", GetParam().script);
    GameProcess game(folder.path);
    EXPECT_EQ(game.Wait(20s), 255);

    // One line from the kit, then the game's own error; no mouse list, no window.
    const std::string& output = game.Output();
    const std::string error = "Error: Couldn't initialize InputManager!\n";
    EXPECT_EQ(output.rfind("Mouse kit: no mouse found: ", 0), 0u) << output;
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 2) << output;
    ASSERT_GE(output.size(), error.size());
    EXPECT_EQ(output.substr(output.size() - error.size()), error);
}

INSTANTIATE_TEST_SUITE_P(
    Kits, GameWithoutMice,
    ::testing::Values(
        NoMouse{"script without mice", "[MouseKit]\nBackend=script\nScript=Config/Mice.txt\n",
                "at 0 move 0 1 1\n"},
        NoMouse{"missing script", "[MouseKit]\nBackend=script\nScript=Config/None.txt\n", ""},
        NoMouse{"unknown backend", "[MouseKit]\nBackend=telepathy\n", ""}));

// Waits until the pixel at (x, y) of the window has the colour, for at most twenty seconds:
// the start-up screen stays up while the content loads, which takes a while under the
// sanitizers.
bool ShowsColour(XDisplay& x11, WindowId window, int x, int y, unsigned char r, unsigned char g,
                 unsigned char b)
{
    unsigned long rgb = 0;
    for (int attempt = 0; attempt < 400; ++attempt)
    {
        if (x11.Pixel(window, x, y, rgb) && CloseTo(rgb, r, g, b))
        {
            return true;
        }
        std::this_thread::sleep_for(50ms);
    }
    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << rgb;
    return false;
}

TEST(GameStart, OpensTheScaledWindowAndQuitsOnEscape)
{
    XDisplay x11;
    ASSERT_TRUE(x11.IsOpen()) << "the tests need an X display";
    TempFolder folder;
    GameProcess game(MakeGameFolder(
        folder.path, "[Window]\nScreenWidth = 960\nScreenHeight = 540\nFullscreen = 0\n"));

    const WindowId window = x11.WaitForWindow("Tinkerfell", 20s);
    ASSERT_NE(window, 0u) << game.Output();
    EXPECT_EQ(x11.Size(window), (WindowSize{960, 540}));
    EXPECT_TRUE(x11.WantsFrame(window));

    // The menu's fenced yard spans x 300-1620 and y 300-780 of the 1920 x 1080 field,
    // so at half scale its lit fence stands just left of x 150 and right of x 810, with
    // the yard's floor between them and the dark sky above.
    EXPECT_TRUE(ShowsColour(x11, window, 40, 40, 17, 18, 33));
    EXPECT_TRUE(ShowsColour(x11, window, 148, 300, 90, 200, 255));
    EXPECT_TRUE(ShowsColour(x11, window, 480, 300, 44, 52, 72));
    EXPECT_TRUE(ShowsColour(x11, window, 812, 300, 90, 200, 255));

    x11.TapKey(window, EscapeKeysym);
    EXPECT_EQ(game.Wait(20s), 0);
}
TEST(GameStart, LoadsHandMadeContentInOrder)
{
    XDisplay x11;
    ASSERT_TRUE(x11.IsOpen()) << "the tests need an X display";
    TempFolder folder;
    WriteSmallGame(folder);
    GameProcess game(folder.path);

    const WindowId window = x11.WaitForWindow("Tinkerfell", 20s);
    ASSERT_NE(window, 0u) << game.Output();
    x11.TapKey(window, EscapeKeysym);
    EXPECT_EQ(game.Wait(20s), 0);
    EXPECT_EQ(game.Output(), SmallGameMessages());
}
} // namespace
