/*
 * Checks how the mouse kit gets from an ini file to a working backend. Settings are read from the
 * file, a kit is built from them, and Init chooses the backend and returns the number of mice. A
 * failure shows as 0 mice and a reason on standard output, which the tests capture and compare.
 * Scripts written to a temporary folder stand in for real mice, so events can be polled with known
 * values.
 */
#include "input/mousekit/MouseKit.h"

#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
// The backends a player may name on this system, as the kit lists them.
#ifdef _WIN32
constexpr const char* SystemBackends = "auto, rawinput or script";
#else
constexpr const char* SystemBackends = "auto, evdev, xinput2 or script";
#endif

// Each row is written to a real ini file and read back. A frame time the kit can't use must leave
// the default in place instead of spoiling the read: -10, 1e30 and nan all end as 0, with the
// script backend still chosen.
TEST(MouseKitSettings, ReadsTheOptionalSettingsFile)
{
    struct Case
    {
        const char* what;
        std::string file;
        std::string backend;
        std::string script;
        bool virtualDevices;
        // Rows that leave this out expect 0, which leaves a script in real time.
        float scriptFrameTime = 0.0f;
    };
    const std::string script = "[MouseKit]\nBackend = script\n";
    const std::vector<Case> cases = {
        {"no file", "", "auto", "", false},
        {"empty backend keeps auto", "[MouseKit]\nBackend =\n", "auto", "", false},
        {"script", script + "Script = Config\\Demo.txt\n", "script", "Config\\Demo.txt", false},
        {"virtual devices", "[MouseKit]\nBackend=xinput2\nVirtualDevices=1\n", "xinput2", "", true},
        {"only 1 switches on", "[MouseKit]\nVirtualDevices=yes\n", "auto", "", false},
        {"other sections ignored", "[Other]\nBackend=evdev\n", "auto", "", false},
        {"script in game time", script + "FrameTime = 10\n", "script", "", false, 10.0f},
        {"game time only for scripts", "[MouseKit]\nBackend=evdev\nFrameTime=10\n", "evdev", "",
         false},
        {"negative frame time", script + "FrameTime = -10\n", "script", "", false},
        {"frame time too long", script + "FrameTime = 1e30\n", "script", "", false},
        {"frame time not a number", script + "FrameTime = nan\n", "script", "", false},
    };
    for (const Case& c : cases)
    {
        TempFolder folder;
        const auto path = folder.Write("Config/MouseKit.ini", c.file);
        // An empty text stands for no file at all. It is written first and then removed, so the
        // folder exists and only the file is absent.
        if (c.file.empty())
        {
            std::filesystem::remove(path);
        }
        const MouseKit::Settings settings = MouseKit::ReadSettings(IniFile(path.string()));
        EXPECT_EQ(settings.backend, c.backend) << c.what;
        EXPECT_EQ(settings.script, c.script) << c.what;
        EXPECT_EQ(settings.virtualDevices, c.virtualDevices) << c.what;
        EXPECT_EQ(settings.scriptFrameTime, c.scriptFrameTime) << c.what;
    }
}

// A script in game time plays one step of the rules per poll cycle, whatever a drawn frame
// counts as: 25 ms frames take two or three steps, and the script must not run ahead of them.
TEST(MouseKitChoice, AScriptInGameTimeIsPacedByTheStepsAndPlaysOneStepPerCycle)
{
    TempFolder folder;
    const auto script = folder.Write("mice.txt", "mouse Demo\nat 0 move 0 4 0\nat 20 move 0 5 0\n");
    MouseKit::Settings settings{"script", script.string(), false};
    // The 25 switches game time on, but the cycles below still fall at 0, 10 and 20 ms. If they
    // advanced by 25, the event at 20 would already come in the second cycle.
    settings.scriptFrameTime = 25.0f;
    MouseKit kit(settings);
    ASSERT_EQ(kit.Init(), 1);
    EXPECT_TRUE(kit.PacedBySteps());
    MouseEvent event;
    ASSERT_TRUE(kit.Poll(event));
    EXPECT_EQ(event.value, 4);
    // A false from Poll closes the cycle, so the next call belongs to the following one.
    EXPECT_FALSE(kit.Poll(event));
    EXPECT_FALSE(kit.Poll(event)) << "the second cycle is 10 ms on: nothing due yet";
    ASSERT_TRUE(kit.Poll(event)) << "the third, 20 ms on";
    EXPECT_EQ(event.value, 5);

    MouseKit realTime(MouseKit::Settings{"script", script.string(), false});
    ASSERT_EQ(realTime.Init(), 1);
    EXPECT_FALSE(realTime.PacedBySteps());
}

TEST(MouseKitChoice, ScriptBackendIsUsedAndUnknownOnesExplained)
{
    TempFolder folder;
    const auto script = folder.Write("mice.txt", "mouse Demo\nat 0 move 0 4 0\n");
    MouseKit kit(MouseKit::Settings{"script", script.string(), false});
    ASSERT_EQ(kit.Init(), 1);
    EXPECT_EQ(kit.DeviceName(0), "Demo");
    MouseEvent event;
    ASSERT_TRUE(kit.Poll(event));
    EXPECT_EQ(event, (MouseEvent{MouseEventKind::RelativeMotion, 0, 0, 4}));
    // After Quit the kit must still answer calls: no event, and the placeholder name instead of
    // Demo.
    kit.Quit();
    EXPECT_FALSE(kit.Poll(event));
    EXPECT_EQ(kit.DeviceName(0), MouseBackend::UnnamedDevice);

    MouseKit unknown(MouseKit::Settings{"joystick", "", false});
    testing::internal::CaptureStdout();
    EXPECT_EQ(unknown.Init(), 0);
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_EQ(said,
              "Mouse kit: no mouse found: unknown backend \"joystick\" in Config/MouseKit.ini "
              "(use " +
                  std::string(SystemBackends) + ")\n");

    // Chosen in the player's own file, the backend is named with that file.
    MouseKit::Settings own{"gopher\r", "", false};
    // The carriage return in the backend's name must be printed as a backslash and an r, so that
    // the message stays on one line.
    own.backendFile = "/home/p/.config/tinkerfell/MouseKit.ini";
    MouseKit players(own);
    testing::internal::CaptureStdout();
    EXPECT_EQ(players.Init(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Mouse kit: no mouse found: unknown backend \"gopher\\r\" in "
              "/home/p/.config/tinkerfell/MouseKit.ini (use " +
                  std::string(SystemBackends) + ")\n");
}

TEST(MouseKitChoice, ReasonsOfEveryBackendReadAsSentences)
{
    // Without DISPLAY the X11 attempt has to fail, so its reason belongs to the message checked
    // below.
    ScopedEnvironment noDisplay("DISPLAY", std::nullopt);
    MouseKit kit(MouseKit::Settings{});
    testing::internal::CaptureStdout();
    const int count = kit.Init();
    const std::string said = testing::internal::GetCapturedStdout();
    // Where mice do open there are no reasons to check. The capture has already ended above, so
    // skipping here doesn't leave standard output redirected.
    if (count > 0)
    {
        GTEST_SKIP() << "this machine's mice can be read";
    }
    // Reasons end with a full stop, so joining them with a semicolon would show up as these two
    // characters.
    EXPECT_EQ(said.find(".;"), std::string::npos) << said;
    EXPECT_NE(said.find(". No X11 display could be opened"), std::string::npos) << said;
}
} // namespace
