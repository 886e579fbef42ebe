// The player's settings where Linux's rules and the C library's ways show: the XDG folders,
// file permissions, symbolic links, process numbers and file size limits.
#include "Core/PlayerSettings.h"
#include "Core/SettingsFolders.h"
#include "support/ScopedEnvironment.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
using Environment = PlayerSettings::Environment;
using std::nullopt;

// An environment lists XDG_CONFIG_HOME, HOME, the account's home and XDG_DATA_HOME, in that order.
// An empty or relative value counts as unset and the next one is tried: {"", "", "/home/a",
// nullopt} passes over two empty values and ends at /home/a/.config/tinkerfell. A home folder gets
// .config added, XDG_CONFIG_HOME does not. With no absolute path left the answer is nullopt, not a
// path relative to the working folder.
TEST(PlayerSettingsFolder, FollowsTheUserFolderRules)
{
    struct Case
    {
        const char* what;
        Environment environment;
        std::optional<fs::path> folder;
    };
    const std::vector<Case> cases = {
        {"XDG_CONFIG_HOME first",
         {"/x/config", "/home/p", "/home/a", nullopt},
         "/x/config/tinkerfell"},
        {"trailing slash", {"/x/config/", "/home/p", nullopt, nullopt}, "/x/config/tinkerfell"},
        {"XDG_CONFIG_HOME unset",
         {nullopt, "/home/p", "/home/a", nullopt},
         "/home/p/.config/tinkerfell"},
        {"XDG_CONFIG_HOME empty", {"", "/home/p", nullopt, nullopt}, "/home/p/.config/tinkerfell"},
        {"XDG_CONFIG_HOME relative is ignored",
         {"config", "/home/p", nullopt, nullopt},
         "/home/p/.config/tinkerfell"},
        {"no HOME: the account's home",
         {nullopt, nullopt, "/home/a", nullopt},
         "/home/a/.config/tinkerfell"},
        {"empty HOME", {"", "", "/home/a", nullopt}, "/home/a/.config/tinkerfell"},
        {"relative HOME", {nullopt, "p", "/home/a", nullopt}, "/home/a/.config/tinkerfell"},
        {"nothing at all", {nullopt, nullopt, nullopt, nullopt}, nullopt},
        {"nothing absolute", {"c", "h", "a", nullopt}, nullopt},
        {"empty everything", {"", "", "", nullopt}, nullopt},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(PlayerSettings::UserFolder(c.environment), c.folder) << c.what;
    }
}

// The same fall-through with the fourth value in front and .local/share in place of .config.
// XDG_CONFIG_HOME has no say here: the second case sets it to /x/config and still expects the
// folder below /home/p.
TEST(PlayerSettingsFolder, DataFolderFollowsXdgDataHomeThenHome)
{
    struct Case
    {
        const char* what;
        Environment environment;
        std::optional<fs::path> folder;
    };
    const std::vector<Case> cases = {
        {"XDG_DATA_HOME first",
         {"/x/config", "/home/p", "/home/a", "/x/data"},
         "/x/data/tinkerfell"},
        {"XDG_DATA_HOME unset",
         {"/x/config", "/home/p", nullopt, nullopt},
         "/home/p/.local/share/tinkerfell"},
        {"XDG_DATA_HOME relative is ignored",
         {nullopt, "/home/p", nullopt, "data"},
         "/home/p/.local/share/tinkerfell"},
        {"no HOME: the account's home",
         {nullopt, nullopt, "/home/a", ""},
         "/home/a/.local/share/tinkerfell"},
        {"nothing absolute", {"c", "h", "a", "d"}, nullopt},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(PlayerSettings::DataFolder(c.environment), c.folder) << c.what;
    }
}

TEST(PlayerSettingsFolder, ReadsTheProcessEnvironment)
{
    {
        // The inner block ends the life of this pair before the second pair is made, so two
        // settings of one variable never overlap.
        ScopedEnvironment configHome("XDG_CONFIG_HOME", "/x/config");
        ScopedEnvironment home("HOME", "/home/p");
        const Environment environment = PlayerSettings::ProcessEnvironment();
        EXPECT_EQ(environment.configHome, "/x/config");
        EXPECT_EQ(environment.home, "/home/p");
    }
    ScopedEnvironment configHome("XDG_CONFIG_HOME", nullopt);
    ScopedEnvironment home("HOME", nullopt);
    const Environment environment = PlayerSettings::ProcessEnvironment();
    EXPECT_EQ(environment.configHome, nullopt);
    EXPECT_EQ(environment.home, nullopt);
    // Without HOME the account's own home folder is asked for.
    ASSERT_TRUE(environment.accountHome.has_value());
    // Which folder this is depends on the account the test runs under, so the check goes no
    // further than its being absolute. The assertion before it ends the test if the optional is
    // empty, which keeps the dereference valid.
    EXPECT_EQ(environment.accountHome->front(), '/');
}

TEST(PlayerSettingsSave, KeepsThePlayersOwnPermissions)
{
    SettingsFolders folders;
    folders.folder.Write("home/.config/tinkerfell/Settings.ini", "[Sound]\nMusicVolume = 10\n");
    // A newly made file takes its permissions from the umask, which often lets others read it.
    // Owner-only bits therefore show whether a save that goes through a temporary file carries the
    // old ones over.
    fs::permissions(folders.UserFile(), fs::perms::owner_read | fs::perms::owner_write);

    EXPECT_TRUE(folders.Settings().Save("Settings.ini", "Sound", "MusicVolume", "15"));
    EXPECT_EQ(folders.UserText(), "[Sound]\nMusicVolume = 15\n");
    EXPECT_EQ(fs::status(folders.UserFile()).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(folders.UserFiles(), std::vector<std::string>{"Settings.ini"});
}

TEST(PlayerSettingsSave, ALinkedFileChangesWhereItLives)
{
    SettingsFolders folders;
    const fs::path kept =
        folders.folder.Write("dotfiles/Settings.ini", "[Sound]\nMusicVolume = 5\n");
    // Creating a symbolic link does not create its parent folders, and the file written above lies
    // under dotfiles, so the user folder has to be made first.
    fs::create_directories(folders.user);
    fs::create_symlink(kept, folders.UserFile());

    EXPECT_TRUE(folders.Settings().Save("Settings.ini", "Sound", "MusicVolume", "10"));
    // A save that put a new file at the link's own path would pass the text check below, since
    // UserText follows links, but would cut the player's file in dotfiles off from the game. Hence
    // the separate check that the link is still one.
    EXPECT_TRUE(fs::is_symlink(folders.UserFile()));
    EXPECT_EQ(folders.UserText(), "[Sound]\nMusicVolume = 10\n");
    EXPECT_EQ(folders.UserFiles(), std::vector<std::string>{"Settings.ini"});
}

// The system's own reasons, in the C library's words.
TEST(PlayerSettingsSave, ASaveTheSystemRefusesLeavesWhatWasThereAndSaysWhy)
{
    // The last string of each case follows straight after the settings file's path in the printed
    // line, so it starts with the colon and ends with the line break. The first case puts a file
    // where the folder belongs; the second writes a file below Settings.ini, which turns
    // Settings.ini itself into a folder.
    const std::vector<FailedSave> cases = {
        {"the folder is a file",
         [](SettingsFolders& f) { f.folder.Write("home/.config/tinkerfell", "mine\n"); }, "35",
         ": Not a directory\n"},
        {"a folder in the file's place",
         [](SettingsFolders& f)
         { f.folder.Write("home/.config/tinkerfell/Settings.ini/mine", "mine\n"); },
         "35", ": Is a directory\n"},
    };
    ExpectEachSaveFails(cases);
}

// A process number that no process has: a child's, after it has ended.
pid_t EndedProcess()
{
    const pid_t child = fork();
    if (child == 0)
    {
        // Unlike exit, _exit neither runs exit handlers nor flushes the output buffers copied from
        // the parent, so no test output appears twice.
        _exit(0);
    }
    // Until it is waited for, an ended child stays in the process table and its number still
    // counts as in use.
    waitpid(child, nullptr, 0);
    return child;
}

// A game killed mid-save leaves its temporary file; the next start clears those away, and
// only those.
TEST(PlayerSettingsSave, TheNextStartRemovesWhatSavesCutShortLeftBehind)
{
    SettingsFolders folders;
    const std::string ended = std::to_string(EndedProcess());
    // The parent stands in for another running game, since its number belongs to a process other
    // than this one.
    const std::string running = std::to_string(getppid());
    // This process has saved nothing here yet, so a file under its own number can only come from
    // an earlier process that had the same number. It counts as a leftover although that number is
    // in use now.
    const std::string ownNumber = std::to_string(getpid());
    const std::vector<std::string> leftovers = {".Settings.ini." + ended + ".tmp",
                                                ".Bots.ini." + ended + ".tmp",
                                                ".Settings.ini." + ownNumber + ".tmp"};
    // Each name after the first two breaks one part of the pattern dot, ini file name, dot,
    // number, .tmp: the number is missing, something follows .tmp, the leading dot is missing, the
    // number starts with a zero or holds a letter, the file is no .ini, or the name before the
    // number is empty or absent.
    const std::vector<std::string> kept = {
        "Settings.ini",
        // Another game that runs may be saving.
        ".Settings.ini." + running + ".tmp",
        // Not of the game's naming.
        ".Settings.ini.tmp", ".Settings.ini." + ended + ".tmp.old",
        "Settings.ini." + ended + ".tmp", ".Settings.ini.0" + ended + ".tmp",
        ".Settings.ini.12x.tmp", ".notes.txt." + ended + ".tmp", ".." + ended + ".tmp",
        "." + ended + ".tmp"};
    for (const std::string& name : leftovers)
    {
        folders.folder.Write("home/.config/tinkerfell/" + name, "[Sound]\nMusicVolume = 1");
    }
    for (const std::string& name : kept)
    {
        folders.folder.Write("home/.config/tinkerfell/" + name, "mine");
    }
    // A folder of that naming is no file a save left.
    fs::create_directory(folders.user / (".Controllers.ini." + ended + ".tmp"));

    // Three is the size of leftovers: the folder is neither removed nor counted.
    EXPECT_EQ(folders.Settings().RemoveLeftoverSaves(), 3);
    std::vector<std::string> expected = kept;
    expected.push_back(".Controllers.ini." + ended + ".tmp");
    // UserFiles returns its names sorted, so the expected list has to be sorted as well once the
    // folder's name is added.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folders.UserFiles(), expected);
    EXPECT_EQ(folders.Settings().RemoveLeftoverSaves(), 0);
    // Without a user folder there is nothing to clear.
    EXPECT_EQ(PlayerSettings(folders.folder.path / "Config", std::nullopt).RemoveLeftoverSaves(),
              0);
}

// A disk that fills up mid-write: the file size limit cuts the new file short.
TEST(PlayerSettingsSaveDeathTest, AWriteCutShortLeavesTheOldFileAndNoTemporaryOne)
{
    SettingsFolders folders;
    const std::string old = "# a long comment that the new file will not have room for\n"
                            "[Sound]\nMusicVolume = 5\n";
    folders.folder.Write("home/.config/tinkerfell/Settings.ini", old);
    const auto saveWithLittleRoom = [&folders]
    {
        // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
        // write fail with the error whose text is "File too large".
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit room{};
        getrlimit(RLIMIT_FSIZE, &room);
        // Sixteen bytes are less than the old comment line alone, so the new file cannot fit. Only
        // the soft limit drops; the hard one stays, because an ordinary process may raise its soft
        // limit again no further than that.
        const rlimit little{16, room.rlim_max};
        testing::internal::CaptureStdout();
        setrlimit(RLIMIT_FSIZE, &little);
        const bool saved = folders.Settings().Save("Settings.ini", "Sound", "MusicVolume", "35");
        // The limit holds for every file this process writes, captured output included, so it is
        // lifted before the captured text is fetched.
        setrlimit(RLIMIT_FSIZE, &room);
        // EXPECT_EXIT matches its pattern against stderr, while the message was captured from
        // stdout.
        std::cerr << testing::internal::GetCapturedStdout();
        // The code is turned round: 0 means the save failed as it should. std::exit does not
        // destroy local objects, so the child leaves `folders` to the parent.
        std::exit(saved ? 1 : 0);
    };
    // The lambda runs in a child process, which keeps the file size limit and the ignored signal
    // away from the rest of the tests. The parent then looks at the files.
    EXPECT_EXIT(saveWithLittleRoom(), ::testing::ExitedWithCode(0),
                "Settings: could not save MusicVolume to .*Settings.ini: File too large");
    EXPECT_EQ(folders.UserText(), old);
    EXPECT_EQ(folders.UserFiles(), std::vector<std::string>{"Settings.ini"});
}
} // namespace
