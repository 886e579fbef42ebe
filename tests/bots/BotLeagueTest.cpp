// A short league of bots in the game's own menu and match, in a real window without drawing:
// every match ends with a winner or a draw, and robots really fell off the platform.
#include "Core/IniFile.h"
#include "bots/BotMatchPlayer.h"
#include "match/ArenaChoice.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
// Plays whole bot matches through one BotMatchPlayer per test and checks the results only after
// the last match. Each test enters the game folder, captures standard output, plays a series of
// plans and then ends the capture. The first test pits bots of different levels against each other
// with fixed seeds; the second leaves a single easy bot on every shipped arena.
struct LeagueCase
{
    std::vector<std::string> levels;
    unsigned seed;
};

std::string Named(const std::vector<std::string>& levels)
{
    std::string name;
    for (const std::string& level : levels)
    {
        // The separator is skipped while the name is empty, so {"hard", "easy"} becomes "hard
        // against easy".
        name += (name.empty() ? "" : " against ") + level;
    }
    return name;
}

TEST(BotLeague, MatchesEndWithAWinnerOrADrawAfterRobotsFell)
{
    WorkingDirectory inside(TF_GAME_DIR);
    testing::internal::CaptureStdout(); // the game's loading and match-start lines
    BotMatchPlayer player;
    const std::vector<LeagueCase> cases{
        {{"hard", "easy"}, 1},
        {{"easy", "normal"}, 2},
        {{"normal", "hard"}, 3},
        {{"easy", "normal", "hard", "easy"}, 4},
    };
    std::vector<BotMatchResult> results;
    for (const LeagueCase& league : cases)
    {
        BotMatchPlan plan;
        plan.levels = league.levels;
        plan.limit = 120000.0f;
        plan.seed = league.seed;
        results.push_back(player.Play(plan));
    }
    // The capture ends before the first ASSERT, which would leave the test at once and keep
    // standard output captured for the tests after it.
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(player.Ready());
    for (std::size_t n = 0; n < cases.size(); ++n)
    {
        const BotMatchResult& result = results[n];
        // With four seats, a winner means three falls and a draw means four.
        const auto seats = static_cast<int>(cases[n].levels.size());
        SCOPED_TRACE(Named(cases[n].levels));
        EXPECT_TRUE(result.joined);
        ASSERT_TRUE(result.finished) << "still playing after " << result.length << " ms";
        // Everyone but the winner went over the rim.
        EXPECT_EQ(result.falls.size(), static_cast<std::size_t>(seats - (result.draw ? 0 : 1)));
        if (!result.draw)
        {
            EXPECT_GE(result.winnerSeat, 0);
            EXPECT_LT(result.winnerSeat, seats);
            EXPECT_EQ(
                std::count(result.fallenSeats.begin(), result.fallenSeats.end(), result.winnerSeat),
                0);
        }
    }
}

TEST(BotLeague, ALoneBotPlaysOnWithoutFallingOnEveryArena)
{
    WorkingDirectory inside(TF_GAME_DIR);
    const ArenaChoice shipped(IniFile("Config/Gameplay.ini"));
    ASSERT_GE(shipped.Arenas().size(), 4u);
    testing::internal::CaptureStdout();
    BotMatchPlayer player;
    std::vector<BotMatchResult> results;
    for (const ArenaChoice::Arena& arena : shipped.Arenas())
    {
        BotMatchPlan plan;
        plan.levels = {"easy"};
        // The rules name a lone bot winner at once; solo clears that, so only a draw can finish
        // the match.
        plan.solo = true;
        plan.limit = 30000.0f;
        plan.arena = arena.section;
        results.push_back(player.Play(plan));
    }
    testing::internal::GetCapturedStdout();
    for (std::size_t n = 0; n < results.size(); ++n)
    {
        const BotMatchResult& result = results[n];
        SCOPED_TRACE(shipped.Arenas()[n].section);
        ASSERT_TRUE(result.joined);
        EXPECT_TRUE(result.falls.empty()) << "fell after " << result.falls.front() << " ms";
        EXPECT_FALSE(result.finished);
        // Length grows by one FrameTime a step, so exact equality needs steps that add up to the
        // limit without overshoot.
        EXPECT_EQ(result.length, 30000.0f);
    }
}
} // namespace
