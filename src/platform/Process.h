#pragma once

#include <filesystem>

// The running game as the system knows it: saves are named after its number, and its data
// lies beside its own file.
class Process
{
public:
    // This process's number.
    static int Id();
    // Whether the process numbered `id` runs, other than this one.
    static bool RunsElsewhere(int id);
    // A path that names the game's own executable (a link to it is followed by whoever
    // looks for what lies beside it).
    static std::filesystem::path Executable();
};
