#include "Core/PlayerSettings.h"

#include "Core/GameFile.h"
#include "Core/IniEdit.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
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
    if (getpwuid_r(getuid(), &account, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->pw_dir)
    {
        return std::nullopt;
    }
    return std::string(found->pw_dir);
}

// The whole of an existing file; an absent file reads as empty.
bool ReadText(const fs::path& file, std::string& text, std::string& why)
{
    const GameFile::Outcome read =
        GameFile::Read(file.string(), GameFile::Kind::Settings, text, why);
    return read == GameFile::Outcome::Read || read == GameFile::Outcome::Missing;
}

// Where `file` really lives: a link (into a folder of the player's own dotfiles, say) is
// followed, so that the file changes there and the link stays.
bool FollowLink(const fs::path& file, fs::path& target, std::string& why)
{
    std::error_code error;
    target = file;
    if (fs::is_symlink(fs::symlink_status(file, error)))
    {
        target = fs::canonical(file, error);
        why = error ? error.message() : "";
        return !error;
    }
    return true;
}

bool WriteAll(int fd, const std::string& text)
{
    std::size_t written = 0;
    while (written < text.size())
    {
        const ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
        {
            continue;
        }
        if (n <= 0)
        {
            errno = n == 0 ? EIO : errno;
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// A fresh file to write; one that an earlier game of this process's number left behind
// when it stopped mid-save is replaced.
int OpenTemporary(const fs::path& temporary)
{
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST)
    {
        unlink(temporary.c_str());
        fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    }
    return fd;
}

// The player's own permissions of an old file carry over to its replacement.
bool KeepPermissions(const fs::path& old, int replacement)
{
    struct stat status = {};
    return stat(old.c_str(), &status) != 0 || fchmod(replacement, status.st_mode & 07777) == 0;
}

// A rename reaches the disk with its folder.
void SyncFolder(const fs::path& folder)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0)
    {
        fsync(fd);
        close(fd);
    }
}

// The temporary file a save of `file` by the process `pid` writes first.
fs::path TemporaryFor(const fs::path& file, pid_t pid)
{
    return file.parent_path() /
           ("." + file.filename().string() + "." + std::to_string(pid) + ".tmp");
}

// The process that wrote `name`, when it is a temporary file of a save by this game's
// naming (".Settings.ini.1234.tmp"); 0 otherwise.
pid_t SaverOf(const std::string& name)
{
    const std::string ending = ".tmp";
    if (name.size() <= ending.size() || name[0] != '.' ||
        name.compare(name.size() - ending.size(), ending.size(), ending) != 0)
    {
        return 0;
    }
    const std::string rest = name.substr(0, name.size() - ending.size());
    const std::size_t dot = rest.rfind('.');
    const std::string saved = rest.substr(1, dot - 1);
    const std::string number = rest.substr(dot + 1);
    const bool settingsFile = saved.size() > 4 && saved.compare(saved.size() - 4, 4, ".ini") == 0;
    if (!settingsFile || number.empty() || number.size() > 9 ||
        number.find_first_not_of("0123456789") != std::string::npos || number[0] == '0')
    {
        return 0;
    }
    return static_cast<pid_t>(std::stoi(number));
}

// Whether the process `pid` runs, other than this one (which is not saving yet).
bool RunsElsewhere(pid_t pid)
{
    return pid != getpid() && (kill(pid, 0) == 0 || errno == EPERM);
}

// Writes `text` into a temporary file beside `file`, flushes it to the disk and renames
// it over `file`: readers see the old file or the new one, never a part of either.
bool ReplaceWhole(const fs::path& file, const std::string& text, std::string& why)
{
    const fs::path temporary = TemporaryFor(file, getpid());
    const int fd = OpenTemporary(temporary);
    if (fd < 0)
    {
        why = std::strerror(errno);
        return false;
    }
    bool written = WriteAll(fd, text) && KeepPermissions(file, fd) && fsync(fd) == 0;
    int error = written ? 0 : errno;
    if (close(fd) != 0 && written)
    {
        written = false;
        error = errno;
    }
    if (written && rename(temporary.c_str(), file.c_str()) != 0)
    {
        written = false;
        error = errno;
    }
    if (!written)
    {
        why = std::strerror(error);
        unlink(temporary.c_str());
        return false;
    }
    SyncFolder(file.parent_path());
    return true;
}
} // namespace

PlayerSettings::Environment PlayerSettings::ProcessEnvironment()
{
    Environment environment{Variable("XDG_CONFIG_HOME"), Variable("HOME"), std::nullopt};
    if (!IsAbsolute(environment.home))
    {
        environment.accountHome = AccountHome();
    }
    return environment;
}

std::optional<fs::path> PlayerSettings::UserFolder(const Environment& environment)
{
    if (IsAbsolute(environment.configHome))
    {
        return fs::path(*environment.configHome) / GameFolderName;
    }
    for (const auto& home : {environment.home, environment.accountHome})
    {
        if (IsAbsolute(home))
        {
            return fs::path(*home) / ".config" / GameFolderName;
        }
    }
    return std::nullopt;
}

PlayerSettings::PlayerSettings(fs::path shipped, std::optional<fs::path> user)
    : shippedFolder(std::move(shipped)), userFolder(std::move(user))
{
}

PlayerSettings PlayerSettings::ForThisPlayer()
{
    return PlayerSettings("Config", UserFolder(ProcessEnvironment()));
}

IniFile PlayerSettings::Read(const std::string& name) const
{
    IniFile settings;
    if (userFolder)
    {
        // Loaded first, the player's keys win: the first occurrence of a key is kept.
        std::string text;
        if (GameFile::ReadOrSay((*userFolder / name).string(), GameFile::Kind::Settings, text))
        {
            settings.ReadText(text);
        }
    }
    settings.Load((shippedFolder / name).string());
    return settings;
}

int PlayerSettings::RemoveLeftoverSaves() const
{
    int removed = 0;
    std::error_code error;
    if (!userFolder || !fs::is_directory(*userFolder, error))
    {
        return removed;
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(*userFolder, error))
    {
        const pid_t saver = SaverOf(entry.path().filename().string());
        std::error_code ignored;
        if (saver > 0 && entry.is_regular_file(ignored) && !entry.is_symlink(ignored) &&
            !RunsElsewhere(saver) && fs::remove(entry.path(), ignored))
        {
            ++removed;
        }
    }
    return removed;
}

fs::path PlayerSettings::Origin(const std::string& name, const std::string& section,
                                const std::string& key) const
{
    if (userFolder)
    {
        const fs::path own = *userFolder / name;
        std::string text;
        std::string why;
        GameFile::Read(own.string(), GameFile::Kind::Settings, text, why);
        IniFile file;
        file.ReadText(text);
        const IniSection& entries = file.Section(section);
        if (std::any_of(entries.begin(), entries.end(),
                        [&key](const auto& entry) { return entry.first == key; }))
        {
            return own;
        }
    }
    return shippedFolder / name;
}

bool PlayerSettings::Save(const std::string& name, const std::string& section,
                          const std::string& key, const std::string& value) const
{
    const fs::path file = userFolder ? *userFolder / name : fs::path(name);
    std::string why;
    if (!userFolder)
    {
        why = "neither XDG_CONFIG_HOME nor HOME names a folder for it";
    }
    else if (!IsIniWord(section) || !IsIniWord(key) || !IsIniWord(value))
    {
        why = "\"" + value + "\" cannot be written as a setting";
    }
    if (!why.empty() || !Replace(file, section, key, value, why))
    {
        std::cout << "Settings: could not save " << key << " to " << file.string() << ": " << why
                  << '\n';
        return false;
    }
    return true;
}

bool PlayerSettings::Replace(const fs::path& file, const std::string& section,
                             const std::string& key, const std::string& value,
                             std::string& why) const
{
    std::error_code error;
    fs::create_directories(*userFolder, error);
    if (error)
    {
        why = error.message();
        return false;
    }
    fs::path target;
    std::string text;
    return FollowLink(file, target, why) && ReadText(target, text, why) &&
           ReplaceWhole(target, WithIniValue(text, section, key, value), why);
}
