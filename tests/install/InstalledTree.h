#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The game as `cmake --install` put it, with the prefix /usr, into a folder of the build
// tree, and the tools the install tests look at it with.
namespace InstalledTree
{
// The installed /usr.
inline std::filesystem::path Prefix()
{
    return TF_INSTALLED_PREFIX;
}
inline const std::filesystem::path Executable = "bin/tinkerfell";
inline const std::filesystem::path Data = "share/tinkerfell";
inline const std::filesystem::path MiceRule = "lib/udev/rules.d/70-tinkerfell-mice.rules";

struct CommandResult
{
    int status;
    std::string output;
};
// Runs a shell command; its exit status and what it printed on both streams.
CommandResult RunCommand(const std::string& command);

// Every file, link and folder below `root` with each file's size and time of its last
// change, one line each, sorted.
std::vector<std::string> Listing(const std::filesystem::path& root);
} // namespace InstalledTree
