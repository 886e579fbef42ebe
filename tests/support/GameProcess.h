#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

// Where the game's standard error goes: to the test's own, or into a string beside the
// output, for tests that look through it for sanitizer reports.
enum class ErrorStream
{
    Shared,
    Collected
};

// The executable of the built game, in the build's game folder.
std::filesystem::path BuiltGame();

// How a test starts the game: which executable, with which arguments, from which working
// directory.
struct GameCommand
{
    std::filesystem::path executable = BuiltGame();
    std::vector<std::string> arguments;
    std::filesystem::path workingDirectory = ".";
    // The folder the game takes as XDG_CONFIG_HOME; when empty, the test's own.
    std::filesystem::path configHome;
    // The game's standard output is a pipe that nobody reads, closed before the game starts
    // (as `tinkerfell | true` leaves it); nothing is collected then.
    bool outputClosed = false;
};

// The built game playing from a game folder of the test's own (it is named with --data),
// with more arguments after that.
GameCommand InGameFolder(const std::filesystem::path& gameFolder,
                         const std::vector<std::string>& arguments = {});

// The game running as a child process, with its standard output collected.
class GameProcess
{
public:
    // Starts the built game on a game folder of the test's own, on the named X display or
    // else on the one DISPLAY names. The player's own settings folder is
    // UserSettingsFolder(gameFolder), never the tester's.
    explicit GameProcess(const std::filesystem::path& gameFolder,
                         ErrorStream errorStream = ErrorStream::Shared,
                         const std::string& display = "");
    explicit GameProcess(const GameCommand& command, ErrorStream errorStream = ErrorStream::Shared,
                         const std::string& display = "");
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // Waits for the game to end; returns its exit status (0-255), or -1 when it did
    // not end in time (it is then killed) or died from a signal.
    int Wait(std::chrono::milliseconds timeout);

    // The game's process id; -1 when it could not start.
    pid_t Process() const { return pid; }
    // Everything the game has printed so far.
    const std::string& Output();
    // Everything the game has printed on its standard error so far, when collected.
    const std::string& Errors();

    bool Running();
    // The most memory the game has held in RAM so far, in kilobytes (0 once it has ended).
    long PeakResidentKb() const;
    // The memory the game holds in RAM now, in kilobytes (0 once it has ended).
    long ResidentKb() const;

private:
    void Drain(bool block);
    // A size line of the process's status ("VmHWM:", "VmRSS:"), in kilobytes.
    long StatusKb(const std::string& field) const;

    pid_t pid = -1;
    int outputPipe = -1;
    int errorPipe = -1;
    int status = -1;
    bool ended = false;
    std::string output;
    std::string errors;
};

// A game folder for one test, made where it is missing: the built game's Config/ and
// Content/ copied, with the settings file replaced and two scripted mice, replayed in game
// time (every frame counts as 10 ms, however long it took).
std::filesystem::path MakeGameFolder(const std::filesystem::path& where,
                                     const std::string& settings);

// The folder a game started in `gameFolder` takes the player's own settings from (and
// saves them to): empty unless the test puts settings there.
std::filesystem::path UserSettingsFolder(const std::filesystem::path& gameFolder);
// The folder a game started in `gameFolder` keeps its replays in.
std::filesystem::path ReplayFolder(const std::filesystem::path& gameFolder);

// Looks every 100 ms until `seen` holds or `timeout` has passed; whether it held.
bool WaitFor(const std::function<bool()>& seen, std::chrono::milliseconds timeout);
