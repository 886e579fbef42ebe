#pragma once

#include "app/WindowOverrides.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// What the player asked for on the command line. Everything it sets holds for this run
// only: no settings file is changed.
class CommandLine
{
public:
    enum class Action
    {
        Play,
        ShowHelp,
        ShowVersion,
        // Show every input device the game can see, and how to make the unreadable ones work.
        ListDevices,
        // The arguments make no sense: say why, and play nothing.
        Refuse
    };

    // The exit code of a run refused for its arguments.
    static constexpr int UsageError = 2;

    // Reads the arguments that follow the program's name.
    static CommandLine Parse(const std::vector<std::string>& arguments);

    // Prints what a run that does not play has to say; returns its exit code.
    int Answer(std::ostream& out, std::ostream& errors) const;
    // The help: what the game is, then every option, one line each.
    static std::string Usage();

    Action action = Action::Play;
    WindowOverrides window;
    // The data folder the player named; empty: found from the executable.
    std::filesystem::path dataFolder;
    // How many computer players join the menu at start-up.
    int bots = 0;
    // The wins that end a series (0: no limit), instead of the settings'; none: the settings'.
    std::optional<int> firstTo;
    // Whether the phone room opens at start-up, whatever the settings say.
    bool phones = false;
    // The replay to play instead of a game; empty: the game.
    std::filesystem::path replayFile;
    // Why the arguments were refused: one line, without its line end.
    std::string problem;
};
