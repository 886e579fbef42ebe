#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/types.h>

// Where the game's standard error goes: to the test's own, or into a string beside the
// output, for tests that look through it for sanitizer reports.
enum class ErrorStream
{
    Shared,
    Collected
};

// The built game running as a child process in a game folder of the test's own,
// with its standard output collected.
class GameProcess
{
public:
    // Starts the game executable with `gameFolder` as its working directory, on the named
    // X display or else on the one DISPLAY names.
    explicit GameProcess(const std::filesystem::path& gameFolder,
                         ErrorStream errorStream = ErrorStream::Shared,
                         const std::string& display = "");
    // Starts `executable` from `workingFolder`, as a player starts an installed game, which
    // finds its data by itself.
    GameProcess(const std::filesystem::path& executable,
                const std::filesystem::path& workingFolder);
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // Waits for the game to end; returns its exit status (0-255), or -1 when it did
    // not end in time (it is then killed) or died from a signal.
    int Wait(std::chrono::milliseconds timeout);

    // Everything the game has printed so far.
    const std::string& Output();
    // Everything the game has printed on its standard error so far, when collected.
    const std::string& Errors();

    bool Running();
    // The most memory the game has held in RAM so far, in kilobytes (0 once it has ended).
    long PeakResidentKb() const;

private:
    void Start(const std::filesystem::path& executable, const std::filesystem::path& workingFolder,
               ErrorStream errorStream, const std::string& display);
    void Drain(bool block);

    pid_t pid = -1;
    int outputPipe = -1;
    int errorPipe = -1;
    int status = -1;
    bool ended = false;
    std::string output;
    std::string errors;
};

// A game folder for one test: the built game's Config/ and Content/ copied, with
// the settings file replaced and two scripted mice, replayed in game time (every frame
// counts as 10 ms, however long it took).
std::filesystem::path MakeGameFolder(const std::filesystem::path& where,
                                     const std::string& settings);

// Looks every 100 ms until `seen` holds or `timeout` has passed; whether it held.
bool WaitFor(const std::function<bool()>& seen, std::chrono::milliseconds timeout);
