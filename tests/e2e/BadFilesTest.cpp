// The game against its own files gone bad: every file it reads, one at a time, deleted,
// emptied, cut off in the middle or overwritten with random bytes. The game either stops
// at start-up with its documented error, or starts, runs a scripted round and quits
// cleanly on Escape; it never crashes, hangs or upsets the sanitizers.
//
// By default every file of Config/ and one file of every kind in Content/ is damaged;
// TF_BAD_FILES=all takes every file of both and plays whole rounds (scripts/bad-files).
#include "support/GameProcess.h"
#include "support/PrivateXServer.h"
#include "support/TempFolder.h"
#include "support/XDisplay.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace
{
enum class Damage
{
    Deleted,
    Emptied,
    Truncated,
    Garbage
};

constexpr Damage AllDamages[] = {Damage::Deleted, Damage::Emptied, Damage::Truncated,
                                 Damage::Garbage};

enum class Outcome
{
    StartsMatch,
    StaysInMenu, // no robot reaches the start box
    WindowError,
    InputError
};

struct BadFile
{
    std::string path; // below the game folder
    Damage damage;
    Outcome expected;
};

const char* NameOf(Damage damage)
{
    switch (damage)
    {
    case Damage::Deleted:
        return "deleted";
    case Damage::Emptied:
        return "emptied";
    case Damage::Truncated:
        return "truncated";
    case Damage::Garbage:
        return "garbage";
    }
    return "";
}

const char* NameOf(Outcome outcome)
{
    switch (outcome)
    {
    case Outcome::StartsMatch:
        return "starts the match";
    case Outcome::StaysInMenu:
        return "stays in the menu";
    case Outcome::WindowError:
        return "stops without a window";
    case Outcome::InputError:
        return "stops without mice";
    }
    return "";
}

std::string Describe(const BadFile& bad)
{
    return bad.path + " " + NameOf(bad.damage) + ": " + NameOf(bad.expected);
}

struct Exception
{
    const char* path;
    std::vector<Damage> damages;
    Outcome outcome;
};

// What differs from starting the match: the game does without every other file.
const std::vector<Exception>& Exceptions()
{
    const std::vector<Damage> all(std::begin(AllDamages), std::end(AllDamages));
    static const std::vector<Exception> table = {
        // No size, no window; cut off, the file keeps its keys and loses its closing comment.
        {"Config/Settings.ini",
         {Damage::Deleted, Damage::Emptied, Damage::Garbage},
         Outcome::WindowError},
        // Without its settings the kit looks for real mice and finds at least the X server's
        // own, which nobody moves; cut off, the file loses the script's name.
        {"Config/MouseKit.ini",
         {Damage::Deleted, Damage::Emptied, Damage::Garbage},
         Outcome::StaysInMenu},
        {"Config/MouseKit.ini", {Damage::Truncated}, Outcome::InputError},
        // No "mouse" lines, no mice; cut off, the script keeps its mice and the ride to the box.
        {"Config/Mice.txt",
         {Damage::Deleted, Damage::Emptied, Damage::Garbage},
         Outcome::InputError},
        // Robots without speed; cut off, the file still holds the first two players.
        {"Config/Players/Players.ini",
         {Damage::Deleted, Damage::Emptied, Damage::Garbage},
         Outcome::StaysInMenu},
        // Without the picture lists of [Game] neither robots nor start box have a collision
        // mask, so nothing touches the box; the robots' mask is the end of their list and
        // the box's the end of the menu's, so cut lists lose them too.
        {"Config/Content.ini", all, Outcome::StaysInMenu},
        {"Content/Lists/Robots.txt", all, Outcome::StaysInMenu},
        {"Content/Lists/Menu.txt", all, Outcome::StaysInMenu},
        {"Content/Gfx/RobotCollision.png", all, Outcome::StaysInMenu},
        {"Content/Gfx/StartButtonMask.png", all, Outcome::StaysInMenu},
    };
    return table;
}

Outcome ExpectedOutcome(const std::string& path, Damage damage)
{
    for (const Exception& exception : Exceptions())
    {
        if (exception.path == path && std::find(exception.damages.begin(), exception.damages.end(),
                                                damage) != exception.damages.end())
        {
            return exception.outcome;
        }
    }
    return Outcome::StartsMatch;
}

// One file of every kind the game reads from Content/.
const char* const ContentOfEveryKind[] = {
    "Content/Lists/Arena.txt",            // a picture list
    "Content/Animations/robot_green.xml", // an animation file
    "Content/Gfx/RobotGreen.png",         // a sprite sheet
    "Content/Gfx/RobotCollision.png",     // a collision mask
    "Content/SFX/SoundEffects.txt",       // the sound list
    "Content/SFX/Transform.wav",          // a sound
    "Content/Fonts/Fonts.txt",            // the font list
    "Content/Fonts/DejaVuSans.ttf",       // a font
    "Content/Music/MenuState.wav",        // a music loop
};

// The mouse script each test folder adds to the built Config/.
const char* const ScriptPath = "Config/Mice.txt";

bool LongRun()
{
    const char* files = std::getenv("TF_BAD_FILES");
    return files && std::string(files) == "all";
}

// Every file below one folder of the built game, as paths below the game folder.
std::vector<std::string> BuiltFiles(const std::string& folder)
{
    std::vector<std::string> files;
    const fs::path game(TF_GAME_DIR);
    for (const auto& entry : fs::recursive_directory_iterator(game / folder))
    {
        if (entry.is_regular_file())
        {
            files.push_back(entry.path().lexically_relative(game).generic_string());
        }
    }
    return files;
}

std::vector<std::string> FilesToDamage()
{
    std::vector<std::string> files = BuiltFiles("Config");
    files.push_back(ScriptPath);
    if (LongRun())
    {
        const std::vector<std::string> content = BuiltFiles("Content");
        files.insert(files.end(), content.begin(), content.end());
    }
    else
    {
        files.insert(files.end(), std::begin(ContentOfEveryKind), std::end(ContentOfEveryKind));
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string CaseName(const ::testing::TestParamInfo<std::string>& info)
{
    std::string name = info.param;
    std::replace_if(
        name.begin(), name.end(),
        [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

// A small window draws quickly, so the frames keep up on a busy machine and under the
// sanitizers. The keys come first, so a file cut in the middle loses only the comment.
const char* const Settings = "[Window]\nScreenWidth = 320\nScreenHeight = 180\nFullscreen = 0\n"
                             "# A small window for the bad-files rounds, drawn quickly.\n";

constexpr int MouseCount = 6;

// Mice 4 and 5 of six play. Times count from the menu's first frame.
std::string RoundScript()
{
    std::ostringstream script;
    for (int mouse = 0; mouse < MouseCount; ++mouse)
    {
        script << "mouse Mouse " << mouse << "\n";
    }
    // Mouse 5 joins first, as Green, at (980, 724) below the start box at (1000, 430); Blue
    // joins beside it.
    script << "at 0 move 5 10 0\nat 100 move 4 10 0\n";
    // Green rolls straight up at its top speed, which holds at any frame rate, for about
    // 0.4 seconds; a push back down about cancels its speed as it folds into a turret on
    // the box. The button is held long enough to be seen at a few frames a second.
    for (int at = 280; at <= 600; at += 20)
    {
        script << "at " << at << " move 5 0 -1000\n";
    }
    script << "at 700 move 5 0 170\nat 700 press 5 left\nat 800 release 5 left\n";
    // Nudges too small to turn the turret keep both players from leaving the menu idle.
    script << "at 2500 move 5 1 0\nat 2500 move 4 0 1\n";
    // After the match's countdown Blue, standing above the middle, rolls up into the void.
    for (int at = 9000; at <= 13000; at += 100)
    {
        script << "at " << at << " move 4 0 -100\n";
    }
    return script.str();
}

// A shipped configuration file with one key's value changed.
std::string ShippedWith(const std::string& path, const std::string& key, const std::string& value)
{
    std::ifstream shipped(fs::path(TF_GAME_DIR) / path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(shipped)), std::istreambuf_iterator<char>());
    const std::size_t at = text.find("\n" + key + " = ");
    if (at == std::string::npos)
    {
        ADD_FAILURE() << path << " has no " << key << " to change";
        return text;
    }
    const std::size_t start = at + key.size() + 4;
    text.replace(start, text.find('\n', start) - start, value);
    return text;
}

// The robots enter the match at once, and the power-up spawner tries from the start, so
// that the power-ups' files are read within a short round; unless the file is the one damaged.
void QuickenMatch(const TempFolder& folder, const std::string& damaged)
{
    for (const auto& [path, key, value] :
         {std::tuple{"Config/Gameplay.ini", "StartTime", "0"},
          std::tuple{"Config/PowerUp/PowerUpSetting.ini", "StartTimer", "200"}})
    {
        if (damaged != path)
        {
            folder.Write(path, ShippedWith(path, key, value));
        }
    }
}

// The same random bytes for a file on every run: the seed is a hash of its path.
std::string RandomBytes(std::size_t count, const std::string& path)
{
    std::uint32_t seed = 2166136261u;
    for (char c : path)
    {
        seed = (seed ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    std::mt19937 generator(seed);
    std::string bytes(count, '\0');
    for (char& byte : bytes)
    {
        byte = static_cast<char>(generator() & 0xFF);
    }
    return bytes;
}

void Spoil(const fs::path& folder, const BadFile& bad)
{
    const fs::path file = folder / bad.path;
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    fs::remove(file);
    switch (bad.damage)
    {
    case Damage::Deleted:
        return;
    case Damage::Emptied:
        bytes.clear();
        break;
    case Damage::Truncated:
        bytes.resize(bytes.size() / 2);
        break;
    case Damage::Garbage:
        bytes = RandomBytes(bytes.size(), bad.path);
        break;
    }
    std::ofstream(file, std::ios::binary) << bytes;
}

const std::string MatchStarted = "Warning: Couldn't initialize WaveManager class!\n";
const std::string WindowError = "Error: Couldn't initalize RenderWindow!\n";
const std::string InputError = "Error: Couldn't initialize InputManager!\n";

// Loading takes long under the sanitizers; a round that takes this long has hung.
constexpr auto Patience = 60s;
// In the menu: Green on the box by about 0.7 s, then its three-second countdown, and a
// moment. In the match: a moment, or its five-second countdown, Blue's roll and burst,
// the winner and the menu's return.
constexpr auto MenuRound = 5s;
// The round replays in game time, so a slow machine only makes it take longer: under the
// sanitizers, four games side by side on a busy machine, its 370 frames can take half a
// minute.
constexpr auto MatchStartsWithin = Patience;
constexpr auto MatchMoment = 500ms;
constexpr auto WholeMatch = 10s;

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Waits for a while, reading what the game prints so that it never blocks on a full pipe.
// True when `until` was seen.
bool Watch(GameProcess& game, std::chrono::milliseconds length,
           const std::string& until = std::string())
{
    const auto end = std::chrono::steady_clock::now() + length;
    while (std::chrono::steady_clock::now() < end && game.Running())
    {
        if (!until.empty() && Contains(game.Output(), until))
        {
            return true;
        }
        std::this_thread::sleep_for(100ms);
    }
    return !until.empty() && Contains(game.Output(), until);
}

// The game puts the pointer back in the middle of its window every frame; the pointer
// returning there from a corner shows that the menu's frames run.
bool WaitForFrames(XDisplay& x11, WindowId window, GameProcess& game)
{
    const WindowSize size = x11.Size(window);
    const auto end = std::chrono::steady_clock::now() + Patience;
    while (std::chrono::steady_clock::now() < end && game.Running())
    {
        x11.MovePointer(window, 1, 1);
        Watch(game, 100ms);
        int x = 0;
        int y = 0;
        if (x11.PointerPosition(window, x, y) &&
            std::abs(x - static_cast<int>(size.width / 2)) <= 1 &&
            std::abs(y - static_cast<int>(size.height / 2)) <= 1)
        {
            return true;
        }
    }
    return false;
}

std::string MouseList()
{
    std::string list = "Mouse Devices: \n";
    for (int mouse = 0; mouse < MouseCount; ++mouse)
    {
        list += std::to_string(mouse) + ": Mouse " + std::to_string(mouse) + "\n";
    }
    return list;
}

// Everything the game has shown of itself, for failure messages.
std::string Transcript(GameProcess& game)
{
    std::string state = "still running";
    if (!game.Running())
    {
        state = "ended with status " + std::to_string(game.Wait(0ms));
    }
    return state + "; output:\n" + game.Output() + "\nerrors:\n" + game.Errors();
}

// Plays the round as far as the outcome lets it, then quits with Escape.
void PlayRound(GameProcess& game, Outcome expected, const std::string& display)
{
    XDisplay x11(display);
    const WindowId window = x11.IsOpen() ? x11.WaitForWindow("Tinkerfell", Patience) : 0;
    if (window == 0)
    {
        ADD_FAILURE() << "no window on " << display << ": " << Transcript(game);
        return;
    }
    if (!WaitForFrames(x11, window, game))
    {
        ADD_FAILURE() << "the menu never ran: " << Transcript(game);
        return;
    }
    if (expected == Outcome::StartsMatch)
    {
        if (!Watch(game, MatchStartsWithin, MatchStarted))
        {
            ADD_FAILURE() << "the match never started: " << Transcript(game);
            return;
        }
        Watch(game, LongRun() ? WholeMatch : MatchMoment);
    }
    else
    {
        Watch(game, MenuRound);
        EXPECT_FALSE(Contains(game.Output(), MatchStarted)) << game.Output();
    }
    if (!game.Running())
    {
        ADD_FAILURE() << "the game ended in the round: " << Transcript(game);
        return;
    }
    x11.TapKey(window, EscapeKeysym);
    EXPECT_EQ(game.Wait(Patience), 0) << game.Output();
    EXPECT_FALSE(Contains(game.Output(), "Error: ")) << game.Output();
}

void ExpectStopWithInputError(GameProcess& game)
{
    EXPECT_EQ(game.Wait(Patience), 255);
    // The kit's one line saying why, then the game's error.
    const std::string& output = game.Output();
    const std::size_t firstLineEnd = output.find('\n');
    EXPECT_EQ(output.rfind("Mouse kit: no mouse found: ", 0), 0u) << output;
    ASSERT_NE(firstLineEnd, std::string::npos) << output;
    EXPECT_EQ(output.substr(firstLineEnd + 1), InputError) << output;
}

void ExpectNoSanitizerReport(const std::string& errors)
{
    for (const char* report : {"ERROR: AddressSanitizer", "runtime error:", "LeakSanitizer"})
    {
        EXPECT_FALSE(Contains(errors, report)) << errors;
    }
}

// One line for the log, whole even while other rounds print theirs.
void Report(const std::string& line)
{
    std::cout << line + "\n" << std::flush;
}

// One damaged copy of the game, run on an X server of its own.
void PlayDamaged(const BadFile& bad)
{
    const PrivateXServer server(DisplayVariable::Unchanged);
    if (!server.Running())
    {
        ADD_FAILURE() << "no X server";
        return;
    }
    TempFolder folder;
    MakeGameFolder(folder.path, Settings);
    folder.Write(ScriptPath, RoundScript());
    QuickenMatch(folder, bad.path);
    Spoil(folder.path, bad);

    GameProcess game(folder.path, ErrorStream::Collected, server.Display());
    switch (bad.expected)
    {
    case Outcome::WindowError:
    {
        EXPECT_EQ(game.Wait(Patience), 255);
        // Between the mice and the error, one line names the file and the key at fault.
        const std::string output = game.Output();
        const std::string mice = MouseList();
        EXPECT_EQ(output.rfind(mice + "Config/Settings.ini: [Window] ", 0), 0u) << output;
        EXPECT_EQ(std::count(output.begin(), output.end(), '\n'),
                  std::count(mice.begin(), mice.end(), '\n') + 2)
            << output;
        EXPECT_TRUE(output.size() >= WindowError.size() &&
                    output.compare(output.size() - WindowError.size(), WindowError.size(),
                                   WindowError) == 0)
            << output;
    }
    break;
    case Outcome::InputError:
        ExpectStopWithInputError(game);
        break;
    case Outcome::StartsMatch:
    case Outcome::StaysInMenu:
        PlayRound(game, bad.expected, server.Display());
        break;
    }
    ExpectNoSanitizerReport(game.Errors());
}

void RunDamaged(const BadFile& bad)
{
    SCOPED_TRACE("damaged: " + Describe(bad));
    Report("[ damaged  ] " + Describe(bad));
    PlayDamaged(bad);
}

class BadFiles : public ::testing::TestWithParam<std::string>
{
};

// The four damages of a file run side by side, each on an X server of its own: a round
// mostly waits on the menu's countdown, so this takes little longer than one of them.
TEST_P(BadFiles, StopWithTheirErrorOrPlayAndQuit)
{
    std::vector<std::thread> runs;
    for (Damage damage : AllDamages)
    {
        const BadFile bad{GetParam(), damage, ExpectedOutcome(GetParam(), damage)};
        runs.emplace_back(RunDamaged, bad);
    }
    for (std::thread& run : runs)
    {
        run.join();
    }
}

INSTANTIATE_TEST_SUITE_P(Damaged, BadFiles, ::testing::ValuesIn(FilesToDamage()), CaseName);
} // namespace
