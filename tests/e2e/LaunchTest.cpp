// Starting the built game the ways a player does: from any working directory, through a
// link, installed, or with its data named on the command line.
#include "support/GameProcess.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"
#include "support/XDisplay.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace
{
constexpr const char* Settings =
    "[Window]\nScreenWidth = 960\nScreenHeight = 540\nFullscreen = 0\n";

// Puts the built game's executable at `where`: a hard link, or a copy where none can be made.
void PlaceGame(const fs::path& where)
{
    fs::create_directories(where.parent_path());
    std::error_code error;
    // The error_code overload reports a failure, such as a target on another file system, instead
    // of throwing, so the copy can still be tried. A symbolic link would not do: it resolves back
    // to the built executable, away from the folders laid out for the test.
    fs::create_hard_link(BuiltGame(), where, error);
    if (error)
    {
        fs::copy_file(BuiltGame(), where);
    }
}

struct Layout
{
    const char* what;
    // Where the executable goes, and the game's data, below the test's folder.
    const char* executable;
    const char* data;
    // What the player starts, when it is a link to the executable.
    const char* link;
};

// GoogleTest prints a parameter through this operator, so a failing case is named in words rather
// than dumped as bytes. The other parameter types here have one for the same reason.
std::ostream& operator<<(std::ostream& out, const Layout& c)
{
    return out << c.what;
}

class GameLaunch : public ::testing::TestWithParam<Layout>
{
};

TEST_P(GameLaunch, FindsItsDataFromAnyWorkingDirectoryAndReachesTheMenu)
{
    XDisplay x11;
    ASSERT_TRUE(x11.IsOpen()) << "the tests need an X display";
    const Layout& layout = GetParam();
    TempFolder folder;
    PlaceGame(folder.path / layout.executable);
    MakeGameFolder(folder.path / layout.data, Settings);
    GameCommand command;
    command.executable = folder.path / layout.executable;
    // An empty link means the executable is started directly. Otherwise the command goes through
    // the link, while the executable stays where the layout put it.
    if (*layout.link != '\0')
    {
        fs::create_directories((folder.path / layout.link).parent_path());
        fs::create_symlink(command.executable, folder.path / layout.link);
        command.executable = folder.path / layout.link;
    }
    // An empty folder apart from the data: a game that looked in its working directory would find
    // nothing here, and whatever it wrote there would show in the last check.
    fs::create_directories(folder.path / "elsewhere");
    command.workingDirectory = folder.path / "elsewhere";
    GameProcess game(command);

    const WindowId window = x11.WaitForWindow("Tinkerfell", 20s);
    ASSERT_NE(window, 0u) << game.Output();
    EXPECT_TRUE(x11.ShowsMenu(window, 60s));
    x11.TapKey(window, EscapeKeysym);
    EXPECT_EQ(game.Wait(20s), 0);
    // rfind with position 0 matches at the very start or not at all, so the device list has to be
    // the first thing printed. One and Two are the scripted mice that MakeGameFolder writes.
    EXPECT_EQ(game.Output().rfind("Mouse Devices: \n0: One\n1: Two\n", 0), 0u) << game.Output();
    // Nothing was left where the player started it.
    EXPECT_TRUE(fs::is_empty(folder.path / "elsewhere"));
}

// In the last case the link lies in home/bin and there is no home/share, so the data is found only
// by following the link to usr/bin and going from there to usr/share/tinkerfell.
INSTANTIATE_TEST_SUITE_P(
    Folders, GameLaunch,
    ::testing::Values(Layout{"build folder", "game/tinkerfell", "game", ""},
                      Layout{"installed", "usr/bin/tinkerfell", "usr/share/tinkerfell", ""},
                      Layout{"installed, started through a link", "usr/bin/tinkerfell",
                             "usr/share/tinkerfell", "home/bin/tinkerfell"}));

struct Missing
{
    const char* what;
    std::vector<std::string> arguments;
    // Where the game says it looked, below the test's folder.
    std::string looked;
    // Written without its full stop, which the test adds along with the line break.
    std::string advice;
};

std::ostream& operator<<(std::ostream& out, const Missing& c)
{
    return out << c.what;
}

class GameWithoutData : public ::testing::TestWithParam<Missing>
{
};

TEST_P(GameWithoutData, SaysWhereItLookedAndFailsToStart)
{
    TempFolder folder;
    // The expected message holds full paths and is compared exactly, so symbolic links on the way
    // to the temporary folder are resolved first.
    const fs::path root = fs::canonical(folder.path);
    PlaceGame(root / "usr/bin/tinkerfell");
    // Complete data, but one folder too deep: the message expected without arguments names
    // usr/share/tinkerfell, not usr/share/games/tinkerfell.
    MakeGameFolder(root / "usr/share/games/tinkerfell", Settings);
    // Gives the folder `mine` a Content but no Config, so that half of the data is shown not to be
    // enough.
    folder.Write("mine/Content/Mine.txt", "");
    GameCommand command;
    command.executable = root / "usr/bin/tinkerfell";
    command.arguments = GetParam().arguments;
    // The relative `--data mine` is taken from here, which is why that case expects @/mine.
    command.workingDirectory = root;
    GameProcess game(command);

    EXPECT_EQ(game.Wait(20s), 255);
    std::string looked = GetParam().looked;
    // Each @ stands for the test's root, known only at run time. With a root of /tmp/t, "@/usr/bin
    // or @/usr/share/tinkerfell" becomes "/tmp/t/usr/bin or /tmp/t/usr/share/tinkerfell".
    for (std::size_t at = 0; (at = looked.find('@', at)) != std::string::npos;)
    {
        looked.replace(at, 1, root.string());
    }
    EXPECT_EQ(game.Output(), "Error: Couldn't find the game's data (Config/ and Content/) in " +
                                 looked + "; " + GetParam().advice + ".\n");
}

INSTANTIATE_TEST_SUITE_P(
    Folders, GameWithoutData,
    ::testing::Values(Missing{"data in the wrong place",
                              {},
                              "@/usr/bin or @/usr/share/tinkerfell",
                              "reinstall the game, or rebuild it (scripts/play)"},
                      Missing{"--data naming a folder without Config",
                              {"--data", "mine"},
                              "@/mine",
                              "check the folder --data names"}));

struct Answer
{
    std::vector<std::string> arguments;
    int exitCode;
    // What the game prints on its standard output (its start, for the help) and error.
    std::string output;
    std::string errors;
};

std::ostream& operator<<(std::ostream& out, const Answer& c)
{
    for (const std::string& argument : c.arguments)
    {
        out << argument << ' ';
    }
    return out;
}

class GameAnswers : public ::testing::TestWithParam<Answer>
{
};

TEST_P(GameAnswers, WithoutOpeningAWindow)
{
    // No display to open a window on: a game that tried would fail.
    const ScopedEnvironment noDisplay("DISPLAY", std::nullopt);
    TempFolder folder;
    GameCommand command;
    command.arguments = GetParam().arguments;
    command.workingDirectory = folder.path;
    // Collecting the error stream keeps it apart from the output, so each can be checked against
    // its own expectation.
    GameProcess game(command, ErrorStream::Collected);
    EXPECT_EQ(game.Wait(20s), GetParam().exitCode);
    // Just the start is compared, as long as the expected text: for --help that is the usage line,
    // and the options listed after it may change freely. An output shorter than that fails the
    // comparison.
    EXPECT_EQ(game.Output().substr(0, GetParam().output.size()), GetParam().output);
    EXPECT_EQ(game.Errors(), GetParam().errors);
    EXPECT_TRUE(fs::is_empty(folder.path));
}

// Questions the game can answer exit with 0, and command lines it refuses exit with 2 and explain
// themselves on the error stream alone. TF_VERSION has to be a string literal, as it is joined to
// its neighbours at compile time.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, GameAnswers,
    ::testing::Values(
        Answer{{"--version"}, 0, "tinkerfell " TF_VERSION "\n", ""},
        Answer{{"--help"}, 0, "Usage: tinkerfell [OPTION]...\n", ""},
        Answer{{"--list-devices"},
               0,
               "Input devices the game can see, by the way it reads them:\n",
               ""},
        Answer{{"--fly"}, 2, "", "tinkerfell: unknown option '--fly'\nTry 'tinkerfell --help'.\n"},
        Answer{{"--window", "0x0"},
               2,
               "",
               "tinkerfell: --window needs a size such as 1280x720 (width x height, "
               "1 to 16384 pixels each), not '0x0'\nTry 'tinkerfell --help'.\n"},
        Answer{{"--fullscreen", "--borderless"},
               2,
               "",
               "tinkerfell: --fullscreen and --borderless cannot go together\n"
               "Try 'tinkerfell --help'.\n"}));

struct ClosedOutput
{
    const char* what;
    std::vector<std::string> arguments;
    // Settings of a game folder the game plays from; none for an answer without one.
    const char* settings;
    // A window to quit with Escape once it shows the menu.
    bool playsUntilEscape;
    int exitCode;
};

std::ostream& operator<<(std::ostream& out, const ClosedOutput& c)
{
    return out << c.what;
}

class GameWithClosedOutput : public ::testing::TestWithParam<ClosedOutput>
{
};

// `tinkerfell | head -n1` and the like: the reader is gone before the game's first line.
TEST_P(GameWithClosedOutput, EndsAsItWouldWithAReader)
{
    const ClosedOutput& c = GetParam();
    TempFolder folder;
    GameCommand command;
    if (c.settings != nullptr)
    {
        command = InGameFolder(MakeGameFolder(folder.path, c.settings));
    }
    command.arguments.insert(command.arguments.end(), c.arguments.begin(), c.arguments.end());
    command.outputClosed = true;
    XDisplay x11;
    GameProcess game(command);
    if (c.playsUntilEscape)
    {
        ASSERT_TRUE(x11.IsOpen()) << "the tests need an X display";
        const WindowId window = x11.WaitForWindow("Tinkerfell", 20s);
        ASSERT_NE(window, 0u) << "the game ended before its window opened";
        EXPECT_TRUE(x11.ShowsMenu(window, 60s));
        x11.TapKey(window, EscapeKeysym);
    }
    EXPECT_EQ(game.Wait(20s), c.exitCode);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, GameWithClosedOutput,
    ::testing::Values(ClosedOutput{"help", {"--help"}, nullptr, false, 0},
                      ClosedOutput{"failed start", {}, "[Window]\nFullscreen = 3\n", false, 255},
                      ClosedOutput{"game", {}, Settings, true, 0}));

struct WindowAsked
{
    std::vector<std::string> arguments;
    WindowSize size;
    // The screenshot's name.
    const char* picture;
};

std::ostream& operator<<(std::ostream& out, const WindowAsked& c)
{
    return out << c.picture;
}

class GameWindow : public ::testing::TestWithParam<WindowAsked>
{
};

TEST_P(GameWindow, HasTheSizeTheCommandLineAsksForThisRun)
{
    XDisplay x11;
    ASSERT_TRUE(x11.IsOpen()) << "the tests need an X display";
    TempFolder folder;
    MakeGameFolder(folder.path, Settings);
    // The settings file asks for 960 x 540, a size no case uses, so a game that ignored its
    // arguments would fail the size check.
    GameProcess game(InGameFolder(folder.path, GetParam().arguments));

    const WindowId window = x11.WaitForWindow("Tinkerfell", 20s);
    ASSERT_NE(window, 0u) << game.Output();
    EXPECT_EQ(x11.Size(window), GetParam().size);
    // The whole field is scaled into it: the menu's yard floor lies in its middle.
    EXPECT_TRUE(x11.ShowsMenu(window, 60s));
    sf::Image picture;
    if (x11.Capture(window, picture))
    {
        fs::create_directories(TF_SCREENSHOT_DIR);
        picture.saveToFile(std::string(TF_SCREENSHOT_DIR) + "/" + GetParam().picture + ".png");
    }
    x11.TapKey(window, EscapeKeysym);
    EXPECT_EQ(game.Wait(20s), 0);
    // The settings file still names its own window.
    std::ifstream settings(folder.path / "Config/Settings.ini", std::ios::binary);
    // Read after the game has ended, so that a save on exit would be caught too. The bytes must
    // equal what MakeGameFolder was given: the arguments hold for one run and are not written
    // back.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(settings), {}), Settings);
}

// Covers both spellings, the size as an argument of its own and joined with an equals sign, and
// one shape (4:3) that differs from the 16:9 of the settings file.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, GameWindow,
    ::testing::Values(WindowAsked{{"--window", "800x600"}, {800, 600}, "window-800x600"},
                      WindowAsked{
                          {"--window=640x360", "--borderless"}, {640, 360}, "borderless-640x360"}));
} // namespace

// The device check looks through every backend, from any folder, and needs no display: it
// is what a player runs when the game does not start.
TEST(DeviceCheckRun, NamesEveryBackendAndWhyXInput2SeesNothingWithoutADisplay)
{
    // Comes before the game is started, because a child process gets its environment when it is
    // created.
    const ScopedEnvironment noDisplay("DISPLAY", std::nullopt);
    TempFolder folder;
    GameCommand command;
    command.arguments = {"--list-devices"};
    command.workingDirectory = folder.path;
    GameProcess game(command, ErrorStream::Collected);
    ASSERT_EQ(game.Wait(20s), 0);
    const std::string& said = game.Output();
    // The line breaks on both sides match a heading that has a line to itself, not the same word
    // inside a sentence.
    const std::size_t evdev = said.find("\nevdev:\n");
    const std::size_t xinput = said.find("\nXInput2:\n");
    const std::size_t gamepads = said.find("\ngamepads:\n");
    EXPECT_NE(evdev, std::string::npos) << said;
    EXPECT_NE(gamepads, std::string::npos) << said;
    // An assertion rather than an expectation, since the next search starts from this position and
    // means nothing without it. Starting there ties the reason to the text after the XInput2
    // heading.
    ASSERT_NE(xinput, std::string::npos) << said;
    EXPECT_NE(said.find("DISPLAY is not set", xinput), std::string::npos) << said;
    EXPECT_NE(said.find(" mice and gamepads can steer a robot.\n"), std::string::npos) << said;
    // "Mouse Devices" heads the list the game prints when it really starts, so its absence shows
    // that the check ran alone.
    EXPECT_EQ(said.find("Mouse Devices"), std::string::npos) << "the game itself did not start";
}
