// Checking the window the settings ask for before one is opened.
#include "app/WindowSettings.h"

#include <gtest/gtest.h>
#include <sstream>

namespace
{
// The text goes through the real reader, so Check sees values just as a settings file would give
// them. It must consist of whole lines, each key on its own.
IniSection Window(const std::string& text)
{
    IniFile file;
    std::istringstream in("[Window]\n" + text);
    file.Read(in);
    return file.Section("Window");
}

// Keys are judged in the order ScreenWidth, ScreenHeight, Fullscreen, and only the first bad one
// is reported: with both sides at 100000, the width alone is named. Settings without a problem
// leave key and why empty.
TEST(WindowSettings, NamesTheFirstKeyNoWindowCanHave)
{
    const std::string Side = " must be a number of pixels from 1 to 16384, not ";
    const std::string Mode =
        "[Window] Fullscreen must be 0 (a window), 1 (full screen) or 2 (borderless), not ";
    // The rows try both ends of the range: 16384 and 1 pass, 16385 and 0 do not. "banana" passes
    // as a mode but not as a side. Bad values are quoted as written, even twenty digits long,
    // except that a control character is shown as an escape. A missing key has its own wording.
    const struct
    {
        std::string settings;
        std::string key;
        std::string why;
    } cases[] = {
        {"ScreenWidth=1280\nScreenHeight=720\nFullscreen=0\n", "", ""},
        {"ScreenWidth=16384\nScreenHeight=1\nFullscreen=2\n", "", ""},
        // The numbers are read as everywhere: what follows the digits does not count, and no
        // number is mode 0.
        {"ScreenWidth=800px\nScreenHeight=600\nFullscreen=banana\n", "", ""},
        {"ScreenWidth=100000\nScreenHeight=100000\n", "ScreenWidth",
         "[Window] ScreenWidth" + Side + "'100000'"},
        {"ScreenWidth=16385\nScreenHeight=600\n", "ScreenWidth",
         "[Window] ScreenWidth" + Side + "'16385'"},
        {"ScreenWidth=banana\nScreenHeight=600\n", "ScreenWidth",
         "[Window] ScreenWidth" + Side + "'banana'"},
        {"ScreenWidth=800\nScreenHeight=-600\n", "ScreenHeight",
         "[Window] ScreenHeight" + Side + "'-600'"},
        {"ScreenWidth=800\nScreenHeight=0\n", "ScreenHeight",
         "[Window] ScreenHeight" + Side + "'0'"},
        {"ScreenWidth=800\nScreenHeight=99999999999999999999\n", "ScreenHeight",
         "[Window] ScreenHeight" + Side + "'99999999999999999999'"},
        {"ScreenWidth=800\nScreenHeight=\x01\n", "ScreenHeight",
         "[Window] ScreenHeight" + Side + "'\\x01'"},
        {"Fullscreen=0\n", "ScreenWidth",
         "[Window] ScreenWidth is not set: it must be a number of pixels from 1 to 16384"},
        {"ScreenWidth=800\nScreenHeight=600\nFullscreen=7\n", "Fullscreen", Mode + "'7'"},
        {"ScreenWidth=800\nScreenHeight=600\nFullscreen=-1\n", "Fullscreen", Mode + "'-1'"},
    };
    for (const auto& c : cases)
    {
        const WindowSettings::Problem problem = WindowSettings::Check(Window(c.settings));
        // All rows share one test, so the settings are printed to tell which row failed, and the
        // rows after it still run.
        EXPECT_EQ(problem.key, c.key) << c.settings;
        EXPECT_EQ(problem.why, c.why) << c.settings;
    }
}
} // namespace
