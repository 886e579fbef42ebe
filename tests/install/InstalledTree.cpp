/*
 * Runs shell commands for the tests and turns a folder tree into sorted text lines, so that two
 * listings can be compared as a whole.
 */
#include "install/InstalledTree.h"

#include <algorithm>
#include <cstdio>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace InstalledTree
{
CommandResult RunCommand(const std::string& command)
{
    CommandResult result{-1, ""};
    // The pipe carries standard output alone, so the shell is asked to join the error stream to
    // it.
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
    {
        return result;
    }
    char buffer[4096];
    std::size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
    {
        result.output.append(buffer, n);
    }
    const int status = pclose(pipe);
    // A shell ended by a signal gives -1, as a failed popen does.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::vector<std::string> Listing(const fs::path& root)
{
    std::vector<std::string> lines;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root))
    {
        std::string line = fs::relative(entry.path(), root).string();
        // Links come first because is_regular_file follows them to their target.
        if (entry.is_symlink())
        {
            line += " -> " + fs::read_symlink(entry.path()).string();
        }
        else if (entry.is_regular_file())
        {
            line += " " + std::to_string(entry.file_size()) + " " +
                    std::to_string(entry.last_write_time().time_since_epoch().count());
        }
        lines.push_back(line);
    }
    // Directory iteration has no specified order.
    std::sort(lines.begin(), lines.end());
    return lines;
}
} // namespace InstalledTree
