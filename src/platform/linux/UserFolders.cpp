/*
 * Finds the settings and data folders by trying candidates in a fixed order and taking the first
 * absolute one. ProcessEnvironment gathers the candidates, and Settings and Data pass theirs to
 * FolderOf, which reads nothing from the process itself. The paths are only put together here; no
 * folder is created.
 */
#include "platform/UserFolders.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
constexpr const char* GameFolderName = "tinkerfell";

std::optional<std::string> Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// Only an absolute path names a folder: a relative one would land wherever the game runs.
bool IsAbsolute(const std::optional<std::string>& path)
{
    return path && !path->empty() && path->front() == '/';
}

std::optional<std::string> AccountHome()
{
    std::vector<char> buffer(16384);
    passwd account{};
    passwd* found = nullptr;
    // A user without an account entry gives result 0 with `found` null, so both are checked.
    if (getpwuid_r(getuid(), &account, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->pw_dir)
    {
        return std::nullopt;
    }
    // Copied, because pw_dir points into `buffer`, which ends with this call.
    return std::string(found->pw_dir);
}

// The game's folder in `xdgHome` when that is absolute, else in `belowHome` of the home.
std::optional<fs::path> FolderOf(const UserFolders::Environment& environment,
                                 const std::optional<std::string>& xdgHome,
                                 const fs::path& belowHome)
{
    if (IsAbsolute(xdgHome))
    {
        return fs::path(*xdgHome) / GameFolderName;
    }
    // With XDG_CONFIG_HOME "conf" and HOME "/home/a", the relative first is passed over and
    // Settings gives "/home/a/.config/tinkerfell".
    for (const auto& home : {environment.home, environment.accountHome})
    {
        if (IsAbsolute(home))
        {
            return fs::path(*home) / belowHome / GameFolderName;
        }
    }
    return std::nullopt;
}
} // namespace

UserFolders::Environment UserFolders::ProcessEnvironment()
{
    Environment environment{Variable("XDG_CONFIG_HOME"), Variable("HOME"), std::nullopt,
                            Variable("XDG_DATA_HOME"), std::nullopt};
    if (!IsAbsolute(environment.home))
    {
        environment.accountHome = AccountHome();
    }
    return environment;
}

std::optional<fs::path> UserFolders::Settings(const Environment& environment)
{
    return FolderOf(environment, environment.configHome, ".config");
}

std::optional<fs::path> UserFolders::Data(const Environment& environment)
{
    return FolderOf(environment, environment.dataHome, fs::path(".local") / "share");
}

const char* UserFolders::NoSettingsFolder()
{
    return "neither XDG_CONFIG_HOME nor HOME names a folder for it";
}
