/*
 * Lays a player's configuration files over the shipped ones and writes single keys back to the
 * player's folder. Read loads both files into one IniFile, the user's first, and Origin tells
 * which of the two a key comes from. Save checks its words and calls Replace, which edits the
 * file's present text and hands the result to AtomicFile. Without a user folder, reading falls
 * back to the shipped files and Save reports failure.
 */
#include "Core/PlayerSettings.h"

#include "Core/AtomicFile.h"
#include "Core/GameFile.h"
#include "Core/IniEdit.h"
#include "platform/Process.h"

#include <algorithm>
#include <iostream>
#include <utility>

namespace fs = std::filesystem;

namespace
{
// The whole of an existing file; an absent file reads as empty.
bool ReadText(const fs::path& file, std::string& text, std::string& why)
{
    const GameFile::Outcome read =
        GameFile::Read(file.string(), GameFile::Kind::Settings, text, why);
    // A missing file counts as success, so a first save starts from empty text. Any other outcome
    // stops the save; otherwise a file that could not be read would be replaced by one holding
    // just the new key.
    return read == GameFile::Outcome::Read || read == GameFile::Outcome::Missing;
}

// Where `file` really lives: a link (into a folder of the player's own dotfiles, say) is
// followed, so that the file changes there and the link stays.
bool FollowLink(const fs::path& file, fs::path& target, std::string& why)
{
    std::error_code error;
    target = file;
    // symlink_status looks at the link itself, not at what it points to. A file that does not
    // exist yet is no link and stays its own target.
    if (fs::is_symlink(fs::symlink_status(file, error)))
    {
        // canonical needs the link's target to exist, so a dangling link ends the save with a
        // reason.
        target = fs::canonical(file, error);
        why = error ? error.message() : "";
        return !error;
    }
    return true;
}

// The process that wrote `name`, when it is a temporary file of a save by this game's
// naming (".Settings.ini.1234.tmp"); 0 otherwise.
int SaverOf(const std::string& name)
{
    const std::string ending = ".tmp";
    if (name.size() <= ending.size() || name[0] != '.' ||
        name.compare(name.size() - ending.size(), ending.size(), ending) != 0)
    {
        return 0;
    }
    const std::string rest = name.substr(0, name.size() - ending.size());
    const std::size_t dot = rest.rfind('.');
    // For ".Settings.ini.1234" this gives "Settings.ini". If the leading dot is the only one, dot
    // - 1 wraps round to npos and the whole remainder is taken; having no dot in it, it fails the
    // ".ini" test.
    const std::string saved = rest.substr(1, dot - 1);
    const std::string number = rest.substr(dot + 1);
    const bool settingsFile = saved.size() > 4 && saved.compare(saved.size() - 4, 4, ".ini") == 0;
    // Nine digits at most keep std::stoi within int's range, and refusing a leading zero keeps 0
    // free to mean "not a save".
    if (!settingsFile || number.empty() || number.size() > 9 ||
        number.find_first_not_of("0123456789") != std::string::npos || number[0] == '0')
    {
        return 0;
    }
    return std::stoi(number);
}

} // namespace

PlayerSettings::Environment PlayerSettings::ProcessEnvironment()
{
    return UserFolders::ProcessEnvironment();
}

std::optional<fs::path> PlayerSettings::UserFolder(const Environment& environment)
{
    return UserFolders::Settings(environment);
}

std::optional<fs::path> PlayerSettings::DataFolder(const Environment& environment)
{
    return UserFolders::Data(environment);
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
    // If the folder cannot be opened, the iterator starts at its end and nothing is removed.
    for (const fs::directory_entry& entry : fs::directory_iterator(*userFolder, error))
    {
        const int saver = SaverOf(entry.path().filename().string());
        std::error_code ignored;
        // The order matters: remove comes last, after every check has passed. is_regular_file
        // follows links, so links need their own test. A file that cannot be removed is just not
        // counted.
        if (saver > 0 && entry.is_regular_file(ignored) && !entry.is_symlink(ignored) &&
            !Process::RunsElsewhere(saver) && fs::remove(entry.path(), ignored))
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
        // A key set to the empty value still counts as the user's own.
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
    // Without a user folder the bare name serves only for the message below.
    const fs::path file = userFolder ? *userFolder / name : fs::path(name);
    std::string why;
    if (!userFolder)
    {
        why = UserFolders::NoSettingsFolder();
    }
    else if (!IsIniWord(section) || !IsIniWord(key) || !IsIniWord(value))
    {
        why = "\"" + value + "\" cannot be written as a setting";
    }
    // A reason already in `why` skips Replace, which dereferences userFolder and so must not run
    // without one.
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
    // Folders that are already there are not an error.
    fs::create_directories(*userFolder, error);
    if (error)
    {
        why = error.message();
        return false;
    }
    fs::path target;
    std::string text;
    // Each step runs only if the one before succeeded, so nothing is written unless the old text
    // was read.
    return FollowLink(file, target, why) && ReadText(target, text, why) &&
           AtomicFile::Replace(target, WithIniValue(text, section, key, value), why);
}
