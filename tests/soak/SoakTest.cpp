// Whole rounds of the game in one process, menu → match → menu …, with the built game
// folder's content and window, played by a bot on fake mice. The usual run is a short
// session; TF_SOAK_MATCHES (and TF_SOAK_MINUTES, a time budget) make it the long soak
// that scripts/soak runs.
#include "soak/SoakRun.h"
#include "support/TempFolder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <iostream>
#include <sstream>
#include <string>

namespace
{
double NumberFromEnvironment(const char* name, double fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? std::atof(value) : fallback;
}

std::string Report(const SoakRun& run)
{
    const SoakCounts& counts = run.Tally().Counts();
    int draws = 0;
    for (const MatchRecord& match : run.Tally().Matches())
    {
        draws += match.draw ? 1 : 0;
    }
    std::ostringstream text;
    text << "Soak: " << run.Tally().MatchesFollowedByMenu() << " matches played (" << draws
         << " draws) in " << run.Frames() << " frames, " << run.Sessions() << " sessions of mice, "
         << run.Seconds() << " s\n"
         << "  bullets " << counts.bullets << ", hits " << counts.hits << ", bounces "
         << counts.bounces << ", deaths " << counts.deaths << ", power-ups taken "
         << counts.powerUpsTaken << " of " << counts.powerUpsShown << "\n"
         << "  unplugs " << counts.Unplugs() << " (menu " << counts.unplugsInMenu << ", countdown "
         << counts.unplugsInCountdown << ", match " << counts.unplugsInPlay
         << "), robots gone from the menu: " << counts.unpluggedLeaves << " unplugged, "
         << counts.idleLeaves << " idle\n";
    const std::vector<long>& resident = run.ResidentAfterMatch();
    for (std::size_t match : {10u, 100u})
    {
        if (resident.size() >= match)
        {
            text << "  VmRSS after match " << match << ": " << resident[match - 1] << " kB\n";
        }
    }
    if (resident.size() >= 100)
    {
        text << "  VmRSS growth from match 10 to 100: " << resident[99] - resident[9] << " kB\n";
    }
    return text.str();
}

TEST(Soak, MatchesEndAndHandOverToFreshMenusWithEverythingAMatchHas)
{
    const int wanted = static_cast<int>(NumberFromEnvironment("TF_SOAK_MATCHES", 3));
    const double minutes = NumberFromEnvironment("TF_SOAK_MINUTES", 0.0);
    WorkingDirectory inside(TF_GAME_DIR);
    // The game's own lines (content loaded, mice found, each match start) stay out of
    // the report.
    testing::internal::CaptureStdout();
    SoakRun run;
    run.Play(wanted, minutes);
    testing::internal::GetCapturedStdout();
    std::cout << Report(run) << std::flush;
    ASSERT_EQ(run.Stuck(), "");
    const std::vector<MatchRecord>& matches = run.Tally().Matches();
    if (minutes > 0.0)
    {
        ASSERT_FALSE(matches.empty());
    }
    else
    {
        ASSERT_EQ(matches.size(), static_cast<std::size_t>(wanted));
    }
    for (std::size_t i = 0; i < matches.size(); ++i)
    {
        EXPECT_TRUE(matches[i].decided) << "match " << i;
        EXPECT_TRUE(matches[i].menuFollowed) << "match " << i << ": " << matches[i].verdict;
    }
    const SoakCounts& counts = run.Tally().Counts();
    EXPECT_GT(counts.bullets, 0);
    EXPECT_GT(counts.bounces, 0);
    EXPECT_GT(counts.powerUpsTaken, 0);
    EXPECT_GT(counts.deaths, 0);
    EXPECT_GT(counts.Unplugs(), 0);
    // An unplugged mouse takes its robot out of the menu at once.
    EXPECT_EQ(counts.unpluggedLeaves, counts.unplugsInMenu);
    EXPECT_EQ(counts.unpluggedStillInMenu, 0);
    const std::vector<long>& resident = run.ResidentAfterMatch();
    if (resident.size() >= 100)
    {
        EXPECT_LE(resident[99] - resident[9], 5 * 1024) << "kB grown from match 10 to 100";
    }
}
} // namespace
