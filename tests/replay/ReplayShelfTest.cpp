/*
 * Checks the folder that keeps recorded matches: which files stay, which is newest, when nothing
 * is kept, and what a failed write leaves behind and reports. The tests that touch the disk work
 * in a TempFolder of their own, save small recordings and read them back through ReplayReader. The
 * result text carries a match's number, so a file's content tells which match it holds, whatever
 * its name.
 */
#include "replay/ReplayShelf.h"

#include "Core/IniFile.h"
#include "app/Application.h"
#include "replay/ReplayReader.h"
#include "replay/ReplayWriter.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <iostream>
#include <sstream>

namespace fs = std::filesystem;

namespace
{
Recording MatchNumber(int number)
{
    Recording match;
    match.gameVersion = ReplayWriter::GameVersion();
    match.result = "match " + std::to_string(number);
    return match;
}

std::vector<std::string> FilesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
    {
        names.push_back(entry.path().filename().string());
    }
    // A directory_iterator promises no order, while the tests pick files by position and expect
    // notes.txt last.
    std::sort(names.begin(), names.end());
    return names;
}

std::string ResultOf(const fs::path& file)
{
    Recording read;
    // A file that does not load gives a text no match has, so the comparison fails and shows why.
    return ReplayReader::Load(file.string(), ReplayWriter::GameVersion(), read) ? read.result
                                                                                : "unreadable";
}

TEST(ReplayShelf, KeepsTheNewestTwentyMatches)
{
    TempFolder folder;
    const ReplayShelf shelf(folder.path / "replays", true);
    EXPECT_EQ(shelf.Newest(), std::nullopt);
    // Other files of the folder are the player's: they stay.
    folder.Write("replays/notes.txt", "mine");
    // Three more than the shelf holds, with the newest checked after each one, so also while old
    // files are being dropped.
    for (int match = 1; match <= 23; ++match)
    {
        ASSERT_TRUE(shelf.Keep(MatchNumber(match)));
        ASSERT_TRUE(shelf.Newest().has_value());
        EXPECT_EQ(ResultOf(*shelf.Newest()), "match " + std::to_string(match));
    }
    std::vector<std::string> files = FilesIn(folder.path / "replays");
    ASSERT_EQ(files.size(), ReplayShelf::Kept + 1);
    EXPECT_EQ(files.back(), "notes.txt");
    files.pop_back();
    // The three oldest went; the others are there in the order they came.
    for (std::size_t n = 0; n < files.size(); ++n)
    {
        // With 23 matches kept, files[0] holds match 4 and files[19] match 23. The names must
        // therefore sort in the order of keeping, even for matches saved back to back.
        EXPECT_EQ(ResultOf(folder.path / "replays" / files[n]), "match " + std::to_string(n + 4));
    }
}

TEST(ReplayShelf, KeepsNothingWhenRecordingIsOffOrThereIsNoFolder)
{
    TempFolder folder;
    const ReplayShelf off(folder.path / "replays", false);
    EXPECT_FALSE(off.Records());
    EXPECT_FALSE(off.Keep(MatchNumber(1)));
    EXPECT_FALSE(fs::exists(folder.path / "replays"));
    const ReplayShelf nowhere(std::nullopt, true);
    EXPECT_FALSE(nowhere.Records());
    EXPECT_FALSE(nowhere.Keep(MatchNumber(1)));
    EXPECT_EQ(nowhere.Newest(), std::nullopt);
}

TEST(ReplayShelf, TheSettingTurnsRecordingOff)
{
    // Recording is on unless the [Match] section itself says zero; a missing setting or the same
    // key in another section changes nothing.
    const struct
    {
        const char* settings;
        bool records;
    } cases[] = {
        {"", true},
        {"[Match]\n", true},
        {"[Match]\nReplays = 1\n", true},
        {"[Match]\nReplays = 0\n", false},
        {"[Match]\nReplays = 0.0\n", false},
        {"[Sound]\nReplays = 0\n", true},
    };
    for (const auto& c : cases)
    {
        IniFile settings;
        settings.ReadText(c.settings);
        EXPECT_EQ(Application::RecordsReplays(settings), c.records) << c.settings;
    }
}

TEST(ReplayShelf, AFailedWriteLeavesNoPartOfTheFileBehind)
{
    TempFolder folder;
    // A folder where the file would go: the rename over it fails after the data is written.
    const fs::path file = folder.path / "match.tfreplay";
    // The folder inside keeps the target from being empty, so no rename can replace it.
    fs::create_directories(file / "inside");
    std::string why;
    EXPECT_FALSE(ReplayWriter::Save(file, MatchNumber(1), why));
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(FilesIn(folder.path), std::vector<std::string>{"match.tfreplay"});
    EXPECT_TRUE(fs::is_directory(file));
}

TEST(ReplayShelf, SaysWhyAMatchCouldNotBeKept)
{
    TempFolder folder;
    // A file where the replays' folder should be.
    folder.Write("replays", "not a folder");
    const ReplayShelf shelf(folder.path / "replays", true);
    std::ostringstream said;
    std::streambuf* previous = std::cout.rdbuf(said.rdbuf());
    const bool kept = shelf.Keep(MatchNumber(1));
    // Put back before `said` goes out of scope, or cout would write into a destroyed buffer.
    std::cout.rdbuf(previous);
    EXPECT_FALSE(kept);
    const std::string line = said.str();
    // Searching backwards from position 0 can only match at the start, so the reason after the
    // folder's name is left open.
    EXPECT_EQ(
        line.rfind("Replay: could not keep the match in " + (folder.path / "replays").string(), 0),
        0u)
        << line;
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1);
}
} // namespace
