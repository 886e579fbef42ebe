// What the libraries under the game have to say reaches the player, and no more than
// that: the graphics library's word on the window, and a single line of the game's own
// when there is no sound device to play on.
#include "support/GameProcess.h"
#include "support/PictureColours.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"
#include "support/XDisplay.h"

#include <SFML/Graphics/Image.hpp>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

using namespace std::chrono_literals;

namespace
{
// Green's robot, the first to join, stands somewhere in the picture.
bool GreenRobotIn(const sf::Image& picture)
{
    return PixelsNear(picture, sf::Color(72, 241, 4), 20) > 40;
}

std::size_t Lines(const std::string& text)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(LibraryMessages, TheGraphicsLibrarysWordOnAWindowModeTheScreenLacksIsShown)
{
    XDisplay x11;
    ASSERT_TRUE(x11.IsOpen()) << "the tests need an X display";
    TempFolder folder;
    GameProcess game(MakeGameFolder(folder.path, "[Window]\nScreenWidth = 1234\n"
                                                 "ScreenHeight = 567\nFullscreen = 1\n"),
                     ErrorStream::Collected);
    const WindowId window = x11.WaitForWindow("Tinkerfell", 20s);
    ASSERT_NE(window, 0u) << game.Output();
    x11.TapKey(window, EscapeKeysym);
    EXPECT_EQ(game.Wait(20s), 0);
    EXPECT_NE(game.Errors().find("The requested video mode is not available"), std::string::npos)
        << game.Errors();
}

TEST(LibraryMessages, WithoutASoundDeviceTheGameSaysSoOnceAndPlaysOnSilently)
{
    XDisplay x11;
    ASSERT_TRUE(x11.IsOpen()) << "the tests need an X display";
    TempFolder folder;
    MakeGameFolder(folder.path,
                   "[Window]\nScreenWidth = 960\nScreenHeight = 540\nFullscreen = 0\n");
    // Green joins the menu, folds into a turret and back (each plays a sound).
    folder.Write("Config/Mice.txt", "mouse One\nat 300 move 0 10 0\n"
                                    "at 400 press 0 left\nat 450 release 0 left\n"
                                    "at 900 press 0 left\nat 950 release 0 left\n");
    // OpenAL knows no driver of that name, so it opens no device.
    const ScopedEnvironment noDevice("ALSOFT_DRIVERS", std::string("no-such-driver"));
    GameProcess game(folder.path, ErrorStream::Collected);
    const WindowId window = x11.WaitForWindow("Tinkerfell", 20s);
    ASSERT_NE(window, 0u) << game.Output();

    // The menu runs, with its music, and Green has joined it.
    sf::Image menu;
    EXPECT_TRUE(WaitFor([&] { return x11.Capture(window, menu) && GreenRobotIn(menu); }, 60s))
        << "Green never showed; errors so far: " << game.Errors().size() << " bytes";
    x11.TapKey(window, EscapeKeysym);
    EXPECT_EQ(game.Wait(20s), 0);

    const std::string& output = game.Output();
    const std::string said = "Sound: no sound device could be opened; playing on silently.\n";
    const std::size_t first = output.find(said);
    ASSERT_NE(first, std::string::npos) << output;
    EXPECT_EQ(output.find("Sound:", first + 1), std::string::npos) << "said once: " << output;
    // What the libraries print on their own stays a few lines, not a flood.
    const std::string& errors = game.Errors();
    EXPECT_LT(Lines(errors), 20u) << errors.substr(0, 2000);
    EXPECT_EQ(errors.find("OpenAL"), std::string::npos) << errors.substr(0, 2000);
    EXPECT_EQ(errors.find("audio device"), std::string::npos) << errors.substr(0, 2000);
}
} // namespace
