// The bots' league: matches between bots played as the game plays them (they join in a real
// start menu, then play a real match), in fast-forward 10 ms frames without drawing.
//   hard_vs_easy, hard_vs_normal: the hard bot's share of one-on-one wins against each
//     level; a draw or an unfinished match counts as half a win (both are counted apart).
//   solo_falls: lone bots that fell into the void within 120 s, one run per level in turn.
//   match_median_s, match_p95_s: lengths of four-bot matches of mixed levels.
//   think_us_per_bot: the main thread's CPU time in BotTeam::Think per bot and frame, eight
//     bots in a match.
// Run under a virtual display: `xvfb-run -a -s "-screen 0 1920x1080x24"`. Our own options
// shrink the run: --matches=N (one-on-ones per pairing), --crowd=N (four-bot matches),
// --solo=N (lone runs); --arena=LevelN plays on that arena of the level file (the first by
// default).
#include "Percentiles.h"
#include "QuietLog.h"
#include "bots/BotMatchPlayer.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
int duels = 100;
int crowdMatches = 30;
int soloRuns = 10;
std::string arena = "Level1";

const std::vector<std::string> Levels{"easy", "normal", "hard"};
constexpr float SoloTime = 120000.0f;
constexpr float ThinkingTime = 60000.0f; // play measured with eight bots
constexpr int ThinkingBots = 8;

struct DuelTally
{
    int wins = 0, losses = 0, draws = 0, unfinished = 0;
    std::vector<float> lengths;

    int Played() const { return wins + losses + draws + unfinished; }
    double Rate() const
    {
        return Played() == 0 ? 0.0 : (wins + 0.5 * (draws + unfinished)) / Played();
    }
};

struct CrowdTally
{
    std::vector<float> lengths; // seconds; an unfinished match counts at its limit
    int unfinished = 0;
    int draws = 0;
    std::vector<int> winsByLevel = std::vector<int>(Levels.size(), 0);
};

// Hard against `other`, seats swapped every match so that each starts as often below as
// above.
DuelTally Duel(BotMatchPlayer& player, const std::string& other, unsigned seed)
{
    DuelTally tally;
    for (int n = 0; n < duels; ++n)
    {
        const bool hardFirst = n % 2 == 0;
        BotMatchPlan plan;
        plan.arena = arena;
        plan.levels = hardFirst ? std::vector<std::string>{"hard", other}
                                : std::vector<std::string>{other, "hard"};
        plan.seed = seed + static_cast<unsigned>(n);
        const BotMatchResult result = player.Play(plan);
        const int hardSeat = hardFirst ? 0 : 1;
        if (!result.finished)
        {
            ++tally.unfinished;
            continue;
        }
        tally.lengths.push_back(result.length / 1000.0f);
        if (result.draw)
        {
            ++tally.draws;
        }
        else if (result.winnerSeat == hardSeat)
        {
            ++tally.wins;
        }
        else
        {
            ++tally.losses;
        }
    }
    return tally;
}

int SoloFalls(BotMatchPlayer& player, std::vector<int>& fallsByLevel)
{
    int falls = 0;
    for (int n = 0; n < soloRuns; ++n)
    {
        const std::size_t level = static_cast<std::size_t>(n) % Levels.size();
        BotMatchPlan plan;
        plan.arena = arena;
        plan.levels = {Levels[level]};
        plan.solo = true;
        plan.limit = SoloTime;
        plan.seed = 5000u + static_cast<unsigned>(n);
        const bool fell = !player.Play(plan).falls.empty();
        falls += fell ? 1 : 0;
        fallsByLevel[level] += fell ? 1 : 0;
    }
    return falls;
}

// Four bots of the three levels, the seats turning from match to match.
CrowdTally Crowd(BotMatchPlayer& player)
{
    CrowdTally tally;
    for (int n = 0; n < crowdMatches; ++n)
    {
        BotMatchPlan plan;
        plan.arena = arena;
        for (int seat = 0; seat < 4; ++seat)
        {
            plan.levels.push_back(Levels[static_cast<std::size_t>(n + seat) % Levels.size()]);
        }
        plan.seed = 9000u + static_cast<unsigned>(n);
        const BotMatchResult result = player.Play(plan);
        // An unfinished match counts at its limit: the lengths never look better for it.
        tally.lengths.push_back(result.length / 1000.0f);
        if (!result.finished)
        {
            ++tally.unfinished;
            continue;
        }
        if (result.draw)
        {
            ++tally.draws;
            continue;
        }
        const std::string& level = plan.levels[static_cast<std::size_t>(result.winnerSeat)];
        const auto at = std::find(Levels.begin(), Levels.end(), level) - Levels.begin();
        ++tally.winsByLevel[static_cast<std::size_t>(at)];
    }
    return tally;
}

// Microseconds of Think per bot and frame, eight bots of mixed levels.
double ThinkingCost(BotMatchPlayer& player)
{
    BotMatchPlan plan;
    plan.arena = arena;
    for (int seat = 0; seat < ThinkingBots; ++seat)
    {
        plan.levels.push_back(Levels[static_cast<std::size_t>(seat) % Levels.size()]);
    }
    plan.limit = ThinkingTime;
    plan.timeThinking = true;
    plan.demo = true; // eight bots only come as the demo's
    plan.seed = 77u;
    const BotMatchResult result = player.Play(plan);
    return result.thinkCalls == 0
               ? 0.0
               : result.thinkSeconds * 1e6 / static_cast<double>(result.thinkCalls * ThinkingBots);
}

void PrintDuel(const char* name, const DuelTally& tally)
{
    std::printf("%-16s %5d %5d %5d %5d %10.3f %9.1f\n", name, tally.wins, tally.losses, tally.draws,
                tally.unfinished, tally.Rate(), NearestRank(tally.lengths, 0.5));
}

void PlayLeague(benchmark::State& state)
{
    auto quiet = std::make_unique<QuietLog>();
    BotMatchPlayer player;
    if (!player.Ready())
    {
        quiet.reset();
        state.SkipWithError("the game window could not be opened");
        return;
    }
    for (auto _ : state)
    {
        const DuelTally easy = Duel(player, "easy", 1000u);
        const DuelTally normal = Duel(player, "normal", 3000u);
        std::vector<int> fallsByLevel(Levels.size(), 0);
        const int falls = SoloFalls(player, fallsByLevel);
        const CrowdTally crowd = Crowd(player);
        const double think = ThinkingCost(player);
        quiet.reset();

        state.counters["hard_vs_easy"] = easy.Rate();
        state.counters["hard_vs_normal"] = normal.Rate();
        state.counters["duel_draws"] = easy.draws + normal.draws;
        state.counters["unfinished"] = easy.unfinished + normal.unfinished + crowd.unfinished;
        state.counters["solo_falls"] = falls;
        state.counters["match_median_s"] = NearestRank(crowd.lengths, 0.5);
        state.counters["match_p95_s"] = NearestRank(crowd.lengths, 0.95);
        state.counters["think_us_per_bot"] = think;

        std::printf("\narena %s\n", arena.c_str());
        std::printf("%-16s %5s %5s %5s %5s %10s %9s\n", "hard against", "won", "lost", "draw",
                    "unfin", "win rate", "median s");
        PrintDuel("easy", easy);
        PrintDuel("normal", normal);
        std::printf("solo falls in %d runs of %.0f s: %d (easy %d, normal %d, hard %d)\n", soloRuns,
                    SoloTime / 1000.0f, falls, fallsByLevel[0], fallsByLevel[1], fallsByLevel[2]);
        std::printf("four-bot matches: %zu played, %d unfinished, %d draws; median %.1f s, "
                    "p95 %.1f s, longest %.1f s; won by easy %d, normal %d, hard %d\n",
                    crowd.lengths.size(), crowd.unfinished, crowd.draws,
                    NearestRank(crowd.lengths, 0.5), NearestRank(crowd.lengths, 0.95),
                    NearestRank(crowd.lengths, 1.0), crowd.winsByLevel[0], crowd.winsByLevel[1],
                    crowd.winsByLevel[2]);
        std::printf("thinking: %.2f us per bot and frame (%d bots)\n\n", think, ThinkingBots);
        std::fflush(stdout);
    }
}

int Option(const std::string& option, const char* name, int current)
{
    const std::string prefix = std::string("--") + name + "=";
    return option.rfind(prefix, 0) == 0 ? std::max(0, std::atoi(option.c_str() + prefix.size()))
                                        : current;
}
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    for (int i = 1; i < argc; ++i)
    {
        duels = Option(argv[i], "matches", duels);
        crowdMatches = Option(argv[i], "crowd", crowdMatches);
        soloRuns = Option(argv[i], "solo", soloRuns);
        const std::string option = argv[i];
        if (option.rfind("--arena=", 0) == 0)
        {
            arena = option.substr(std::string("--arena=").size());
        }
    }
    if (chdir(TF_GAME_DIR) != 0)
    {
        std::cerr << "The game folder " << TF_GAME_DIR << " is missing: build game_content.\n";
        return 1;
    }
    benchmark::RegisterBenchmark("BotLeague", PlayLeague)->Iterations(1)->Unit(benchmark::kSecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
