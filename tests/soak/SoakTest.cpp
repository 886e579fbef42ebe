// Whole rounds of the game in one process, menu → match → menu …, with the built game
// folder's content and window, played by a bot on fake mice. The usual run is a short
// session; TF_SOAK_MATCHES (and TF_SOAK_MINUTES, a time budget) make it the long soak
// that scripts/soak runs.
#include "soak/DemoSoakRun.h"
#include "soak/SoakRun.h"
#include "support/TempFolder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <iostream>
#include <sstream>
#include <string>

namespace
{
// The sanitizers keep freed memory in quarantine and add their own bookkeeping, so a
// sanitized build's resident memory says more about them than about the game: its soak
// looks for their reports, the plain build's for growth.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool Sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif
#else
constexpr bool Sanitized = false;
#endif

// Resident memory from match 10 to match 100 may grow by this much at most.
constexpr long MostGrowthKilobytes = 5 * 1024;

double NumberFromEnvironment(const char* name, double fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? std::atof(value) : fallback;
}

void ReportResidentMemory(const std::vector<long>& resident, std::ostream& text)
{
    for (std::size_t match : {10u, 100u})
    {
        if (resident.size() >= match)
        {
            text << "  VmRSS after match " << match << ": " << resident[match - 1] << " kB\n";
        }
    }
    if (resident.size() >= 100)
    {
        text << "  VmRSS growth from match 10 to 100: " << resident[99] - resident[9] << " kB"
             << (Sanitized ? " (sanitized build: not checked)" : "") << "\n";
    }
}

void ExpectNoGrowth(const std::vector<long>& resident)
{
    if (!Sanitized && resident.size() >= 100)
    {
        EXPECT_LE(resident[99] - resident[9], MostGrowthKilobytes)
            << "kB grown from match 10 to 100";
    }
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
    ReportResidentMemory(run.ResidentAfterMatch(), text);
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
    ExpectNoGrowth(run.ResidentAfterMatch());
}

// Left alone, the game plays its demo for as long as it runs: at a party or on a shop's
// screen, for hours. The pictures that come and go with the menu and the match must not
// leave memory behind them.
TEST(Soak, TheDemoPlaysMatchAfterMatchInTheMemoryItStartedWith)
{
    const int wanted = static_cast<int>(NumberFromEnvironment("TF_SOAK_DEMO_MATCHES", 2));
    WorkingDirectory inside(TF_GAME_DIR);
    testing::internal::CaptureStdout();
    DemoSoakRun run;
    run.Play(wanted);
    testing::internal::GetCapturedStdout();
    std::ostringstream text;
    text << "Demo soak: " << run.ResidentAfterMatch().size() << " matches played in "
         << run.Frames() << " frames, " << run.Seconds() << " s\n";
    ReportResidentMemory(run.ResidentAfterMatch(), text);
    std::cout << text.str() << std::flush;
    ASSERT_EQ(run.Stuck(), "");
    ASSERT_EQ(run.ResidentAfterMatch().size(), static_cast<std::size_t>(wanted));
    ExpectNoGrowth(run.ResidentAfterMatch());
}
} // namespace
