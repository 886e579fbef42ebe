// Finding the game's data from where the executable lies, on folder trees of the test's own.
#include "app/GameFolder.h"

#include "support/TempFolder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// A tree of folders and files below a temporary folder: a name ending in "/" is a folder,
// "link -> target" a symbolic link, anything else an empty file.
void Build(const TempFolder& root, const std::vector<std::string>& entries)
{
    // Entries are made in list order. None may be empty, since back() below needs a last
    // character.
    for (const std::string& entry : entries)
    {
        const std::size_t arrow = entry.find(" -> ");
        if (arrow != std::string::npos)
        {
            // In "mine -> build/game" the arrow stands at 4: the first four characters are the
            // link, and the target starts at 8, past the four characters of " -> ".
            const fs::path link = root.path / entry.substr(0, arrow);
            // create_symlink makes no parent folders, and a link can come before anything else in
            // its folder, as home/bin/tinkerfell does.
            fs::create_directories(link.parent_path());
            // The target is joined to the root because entries count from the tree's top, while a
            // bare relative target would count from the link's own folder.
            fs::create_symlink(root.path / entry.substr(arrow + 4), link);
        }
        else if (entry.back() == '/')
        {
            fs::create_directories(root.path / entry);
        }
        else
        {
            // No parents are made here: BuildTree starts with a file two folders deep, so this
            // relies on Write to make them.
            root.Write(entry, "");
        }
    }
}

// The data lies right beside the executable.
const std::vector<std::string> BuildTree = {"build/game/tinkerfell", "build/game/Config/",
                                            "build/game/Content/"};
// The data lies in share/, one level up from the executable's folder and down again.
const std::vector<std::string> InstalledTree = {
    "usr/bin/tinkerfell", "usr/share/tinkerfell/Config/", "usr/share/tinkerfell/Content/"};

// The first list is taken by value, so adding to it leaves the shared trees above as they are for
// the other cases.
std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// One layout and what Find must make of it. Paths are relative because the temporary folder is not
// known until the test runs.
struct FindCase
{
    const char* what;
    std::vector<std::string> tree;
    std::string executable;
    // What --data names, relative to the temporary folder; empty: not given.
    std::string named;
    // The folder found, relative to the temporary folder; empty: none.
    std::string found;
};

// GoogleTest prints a parameter through this operator, so a failing case shows its description
// instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const FindCase& c)
{
    return out << c.what;
}

class GameFolderFind : public ::testing::TestWithParam<FindCase>
{
};

TEST_P(GameFolderFind, FindsTheDataWhereTheGameLies)
{
    const FindCase& c = GetParam();
    TempFolder root;
    // Only trees with links depend on the system making them, so the other cases run everywhere.
    const bool linked = std::any_of(c.tree.begin(), c.tree.end(),
                                    [](const std::string& entry)
                                    { return entry.find(" -> ") != std::string::npos; });
    if (linked && !MakesSymbolicLinks(root.path))
    {
        GTEST_SKIP() << "this system makes no symbolic links here";
    }
    Build(root, c.tree);
    // Find is given the root as it is but answers with links resolved. The temporary folder may
    // itself lie behind a link, so the expected path starts from the resolved root.
    const fs::path real = fs::canonical(root.path);
    // An empty name must stay empty: joined to the root it would name the temporary folder itself,
    // as if --data had been given.
    const GameFolder folder =
        GameFolder::Find(root.path / c.executable, c.named.empty() ? "" : root.path / c.named);
    EXPECT_EQ(folder.Found(), !c.found.empty());
    // Paths compare by their parts, not by what they lead to. With nothing found the path must be
    // empty, which the root joined to "" would not be.
    EXPECT_EQ(folder.Path(), c.found.empty() ? fs::path() : real / c.found);
}

// Both folders must be present for a place to count: with only Config/ in usr/bin, the search goes
// on to share/. The linked executable has complete data in home/share/, yet its target's
// usr/share/tinkerfell wins. A folder named by --data replaces the search, so a bad one finds
// nothing even beside good data, and a good one works without any executable.
INSTANTIATE_TEST_SUITE_P(
    Layouts, GameFolderFind,
    ::testing::Values(
        FindCase{"build folder", BuildTree, "build/game/tinkerfell", "", "build/game"},
        FindCase{"installed", InstalledTree, "usr/bin/tinkerfell", "", "usr/share/tinkerfell"},
        FindCase{"data beside the executable wins over share/",
                 Joined(InstalledTree, {"usr/bin/Config/", "usr/bin/Content/"}),
                 "usr/bin/tinkerfell", "", "usr/bin"},
        FindCase{"half a game folder beside the executable",
                 Joined(InstalledTree, {"usr/bin/Config/"}), "usr/bin/tinkerfell", "",
                 "usr/share/tinkerfell"},
        FindCase{"a link to the installed game leads to where it really lies",
                 Joined(InstalledTree,
                        {"home/bin/tinkerfell -> usr/bin/tinkerfell", "home/bin/Config/",
                         "home/share/tinkerfell/Config/", "home/share/tinkerfell/Content/"}),
                 "home/bin/tinkerfell", "", "usr/share/tinkerfell"},
        FindCase{"a linked game folder", Joined(BuildTree, {"opt/game -> build/game"}),
                 "opt/game/tinkerfell", "", "build/game"},
        FindCase{"nothing there", {"usr/bin/tinkerfell"}, "usr/bin/tinkerfell", "", ""},
        FindCase{"Config and Content as files, not folders",
                 {"usr/bin/tinkerfell", "usr/bin/Config", "usr/bin/Content",
                  "usr/share/tinkerfell/Config", "usr/share/tinkerfell/Content"},
                 "usr/bin/tinkerfell",
                 "",
                 ""},
        FindCase{"no executable to start from", InstalledTree, "usr/bin/missing", "", ""},
        FindCase{"--data names a game folder",
                 Joined(InstalledTree, {"mine/Config/", "mine/Content/"}), "usr/bin/tinkerfell",
                 "mine", "mine"},
        FindCase{"--data names a game folder through a link",
                 Joined(BuildTree, {"mine -> build/game"}), "usr/bin/tinkerfell", "mine",
                 "build/game"},
        FindCase{"--data names a folder without Config, however good the installed one",
                 Joined(InstalledTree, {"mine/Content/"}), "usr/bin/tinkerfell", "mine", ""},
        FindCase{"--data names a folder without Content", Joined(BuildTree, {"mine/Config/"}),
                 "build/game/tinkerfell", "mine", ""},
        FindCase{"--data names nothing that exists", BuildTree, "build/game/tinkerfell", "none",
                 ""}));

TEST(GameFolder, DataNamedRelativelyCountsFromTheWorkingDirectory)
{
    TempFolder root;
    Build(root, {"player/games/mine/Config/", "player/games/mine/Content/"});
    // Being declared after root, this is destroyed before it.
    const WorkingDirectory inside(root.path / "player");
    // The executable does not lie in the tree, so only the named folder can lead to the data, and
    // "games/mine" exists only as seen from player/.
    const GameFolder folder = GameFolder::Find("/nowhere/tinkerfell", "games/mine");
    EXPECT_EQ(folder.Path(), fs::canonical(root.path / "player/games/mine"));
}

TEST(GameFolder, SaysWhereItLookedAndWhatToDo)
{
    TempFolder root;
    // Both usr/bin and mine have Config/ but no Content/, so each of the searches below fails.
    Build(root, {"usr/bin/tinkerfell", "usr/bin/Config/", "mine/Config/"});
    // Only usr is resolved, because canonical fails on a path that does not exist and usr/share is
    // never made here.
    const fs::path usr = fs::canonical(root.path) / "usr";
    EXPECT_EQ(GameFolder::Find(root.path / "usr/bin/tinkerfell", "").Complaint(),
              "Error: Couldn't find the game's data (Config/ and Content/) in " +
                  (usr / "bin").string() + " or " + (usr / "share" / "tinkerfell").string() +
                  "; reinstall the game, or rebuild it (scripts/play).\n");
    // The named folder is reported as it was given, not resolved, and the places round the
    // executable are left out because they were not searched.
    EXPECT_EQ(GameFolder::Find(root.path / "usr/bin/tinkerfell", root.path / "mine").Complaint(),
              "Error: Couldn't find the game's data (Config/ and Content/) in " +
                  (root.path / "mine").string() + "; check the folder --data names.\n");
    // Without an executable there are no places to list, so the message points to --data instead.
    EXPECT_EQ(GameFolder::Find(root.path / "usr/bin/missing", "").Complaint(),
              "Error: Couldn't tell where the game lies, so its data (Config/ and Content/) was "
              "not found; name its folder with --data DIR.\n");
}
} // namespace
