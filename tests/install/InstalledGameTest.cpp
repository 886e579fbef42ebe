// The installed game started as a player starts it: from anywhere, with the player's own
// settings in the user's config folder and the shipped data left as it was.
#include "install/InstalledTree.h"
#include "support/GameProcess.h"
#include "support/TempFolder.h"
#include "support/XDisplay.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace
{
// Waits until the pixel at (x, y) of the window has the colour; the start-up screen stays up
// while the content loads.
bool Shows(XDisplay& x11, WindowId window, int x, int y, unsigned char r, unsigned char g,
           unsigned char b)
{
    unsigned long rgb = 0;
    return WaitFor([&] { return x11.Pixel(window, x, y, rgb) && CloseTo(rgb, r, g, b); }, 60s);
}

TEST(InstalledGame, StartsFromAnotherFolderReachesTheMenuAndQuitsOnEscape)
{
    XDisplay x11;
    ASSERT_TRUE(x11.IsOpen()) << "the tests need an X display";
    TempFolder config;
    TempFolder elsewhere;
    // Two scripted mice and a small window, from the player's own settings.
    const auto mice = config.Write("Mice.txt", "mouse One\nmouse Two\n");
    config.Write("tinkerfell/MouseKit.ini",
                 "[MouseKit]\nBackend = script\nScript = " + mice.string() + "\nFrameTime = 10\n");
    config.Write("tinkerfell/Settings.ini",
                 "[Window]\nScreenWidth = 960\nScreenHeight = 540\nFullscreen = 0\n");
    const std::vector<std::string> installed = InstalledTree::Listing(InstalledTree::Prefix());

    GameCommand command;
    command.executable = InstalledTree::Prefix() / InstalledTree::Executable;
    command.workingDirectory = elsewhere.path;
    command.configHome = config.path;
    GameProcess game(command);
    const WindowId window = x11.WaitForWindow("Tinkerfell", 60s);
    ASSERT_NE(window, 0u) << game.Output();
    EXPECT_EQ(x11.Size(window), (WindowSize{960, 540}));
    // The menu's yard at half scale: its lit fence just left of x 150, the floor beside it.
    EXPECT_TRUE(Shows(x11, window, 148, 300, 90, 200, 255)) << game.Output();
    EXPECT_TRUE(Shows(x11, window, 480, 300, 44, 52, 72)) << game.Output();

    x11.TapKey(window, EscapeKeysym);
    EXPECT_EQ(game.Wait(60s), 0) << game.Output();
    EXPECT_EQ(InstalledTree::Listing(InstalledTree::Prefix()), installed);
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere.path));
}
} // namespace
