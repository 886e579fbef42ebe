/*
 * Saves one bare recording twice, first with the hash of the rules files in the folder and then
 * with a changed hash, and checks that loading gives a replay for the first and null, with one
 * printed line, for the second.
 */
#include "match/MatchReplay.h"

#include "replay/ReplayWriter.h"
#include "replay/RulesFiles.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
// A replay plays only with the level, player and power-up files it was recorded with.
TEST(MatchReplay, IsRefusedWithOtherRulesFilesThanItsOwn)
{
    TempFolder folder;
    folder.Write("Config/Gameplay.ini", "[Level1]\nStartTime = 2000\n");
    // Must come before the hash is taken: the rules files are looked up from the working
    // directory.
    WorkingDirectory inside(folder.path);
    Recording match;
    match.gameVersion = ReplayWriter::GameVersion();
    match.rulesHash = RulesFiles::Hash();
    std::string why;
    ASSERT_TRUE(ReplayWriter::Save(folder.path / "same.tfreplay", match, why)) << why;
    // Flipping one bit is enough to make the hash differ, whatever its value was.
    match.rulesHash ^= 1u;
    ASSERT_TRUE(ReplayWriter::Save(folder.path / "other.tfreplay", match, why)) << why;

    testing::internal::CaptureStdout();
    const auto same =
        MatchReplay::Load((folder.path / "same.tfreplay").string(), MatchReplay::Afterwards::Quit);
    const auto other =
        MatchReplay::Load((folder.path / "other.tfreplay").string(), MatchReplay::Afterwards::Quit);
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_NE(same, nullptr);
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(said, "Replay: " + (folder.path / "other.tfreplay").string() +
                        ": recorded with other level, player or power-up files than these; it "
                        "is not played\n");
}
} // namespace
