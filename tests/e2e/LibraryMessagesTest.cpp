// What the libraries under the game have to say reaches the player: the graphics
// library's word on the window.
#include "e2e/GameProcess.h"
#include "support/TempFolder.h"
#include "support/XDisplay.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace
{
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
} // namespace
