/*
 * Pins down which files under Config go into the rules hash. A small set of files gives the
 * reference hash; each case then changes or adds one file in a copy and compares.
 */
#include "replay/RulesFiles.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
// A replay plays only with the files that decided its match; the others may change freely.
TEST(RulesFiles, TheHashFollowsTheRulesFilesAndNothingElse)
{
    TempFolder folder;
    const std::string config = (folder.path / "Config").string();
    folder.Write("Config/Gameplay.ini", "[Level1]\nStartTime = 2000\n");
    folder.Write("Config/Players/Players.ini", "[Player0]\nMaxSpeed = 400\n");
    folder.Write("Config/PowerUp/PowerUpSetting.ini", "[Settings]\nStartTimer = 6000\n");
    folder.Write("Config/Settings.ini", "[Window]\nScreenWidth = 1280\n");
    const std::uint64_t shipped = RulesFiles::Hash(config);
    // The same files must give the same hash twice, or the comparisons below would prove nothing.
    EXPECT_EQ(RulesFiles::Hash(config), shipped);

    // One digit is enough to count, as with StartTime going from 2000 to 2001, and so is a file
    // the reference set lacks, such as Energy.ini.
    const struct
    {
        const char* file;
        const char* text;
        bool counts;
    } cases[] = {
        {"Config/Settings.ini", "[Window]\nScreenWidth = 800\n", false},
        {"Config/MouseKit.ini", "[MouseKit]\nBackend = script\n", false},
        {"Config/Mice.txt", "mouse One\n", false},
        {"Config/Bots.ini", "[Bots]\nLevel = hard\n", false},
        {"Config/Gameplay.ini", "[Level1]\nStartTime = 2001\n", true},
        {"Config/Players/Players.ini", "[Player0]\nMaxSpeed = 401\n", true},
        {"Config/PowerUp/Energy.ini", "[Energy]\nAmount = 5\n", true},
        {"Config/Level1Walls.txt", "0 0 10 10\n", true},
        {"Config/Level3Walls.txt", "[Crate]\npositionX = 5\n", true},
        {"Config/Level3Decals.ini", "[Mark]\nPosX = 5\n", true},
        {"Config/CommentatorSounds.ini", "[GameStarted]\nvoice = -1\n", true},
    };
    for (const auto& c : cases)
    {
        // A new copy for each case keeps the changes from adding up. As it lies in another folder,
        // the cases that do not count also show that the path stays out of the hash.
        TempFolder changed;
        std::filesystem::copy(folder.path / "Config", changed.path / "Config",
                              std::filesystem::copy_options::recursive);
        changed.Write(c.file, c.text);
        EXPECT_EQ(RulesFiles::Hash((changed.path / "Config").string()) != shipped, c.counts)
            << c.file;
    }
}
} // namespace
