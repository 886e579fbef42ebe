/*
 * Derives the folder for settings and data from APPDATA, which is read into an Environment and
 * handed to the lookups, so these depend on their argument alone.
 */
#include "platform/UserFolders.h"

#include <cstdlib>

namespace fs = std::filesystem;

UserFolders::Environment UserFolders::ProcessEnvironment()
{
    Environment environment;
    // The wide variable, so that a user name outside the code page survives.
    if (const wchar_t* appData = _wgetenv(L"APPDATA"))
    {
        const std::string utf8 = fs::path(appData).u8string();
        environment.appData = utf8;
    }
    return environment;
}

std::optional<fs::path> UserFolders::Settings(const Environment& environment)
{
    if (!environment.appData || environment.appData->empty())
    {
        return std::nullopt;
    }
    const fs::path appData = fs::u8path(*environment.appData);
    // A relative path would change its meaning with the current directory, so it counts as no
    // folder, like an unset variable.
    if (!appData.is_absolute())
    {
        return std::nullopt;
    }
    return appData / "Tinkerfell";
}

std::optional<fs::path> UserFolders::Data(const Environment& environment)
{
    return Settings(environment);
}

const char* UserFolders::NoSettingsFolder()
{
    return "APPDATA names no folder for it";
}
