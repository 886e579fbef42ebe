// The wins of an evening: kept by controller across matches, leaving and plugging in
// again; a draw scores nobody; a series ends at its limit and starts again.
#include "match/Scoreboard.h"

#include "input/InputManager.h"
#include "support/FakeMouseKit.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
// Lets a Scoreboard count matches for controllers that a real InputManager reads from a fake mouse
// kit. The tests first turn a controller number into a seat with SeatOf, then hand seats to
// CountMatch, and read the wins from the returned standings or later from WinsOf. The fixture's
// scoreboard ends a series at three wins, which sets the scores back to zero, so a test that wants
// to read totals has to keep each seat below three. The settings tests need no controllers and
// read the limit from small files.
class ScoreboardTest : public ::testing::Test
{
protected:
    ScoreboardTest()
    {
        auto owned = std::make_unique<FakeMouseKit>(
            std::vector<std::string>{"Same mouse", "Same mouse", "Pad"});
        // The raw pointer is taken before the move, since ownership goes to the InputManager; the
        // tests still need the kit to plug and unplug mice.
        kit = owned.get();
        input = std::make_unique<InputManager>(std::move(owned));
        // Googletest allows one capture of stdout at a time, so each capture is closed before the
        // next one starts.
        testing::internal::CaptureStdout();
        input->Init();
        testing::internal::GetCapturedStdout();
    }

    void Update()
    {
        testing::internal::CaptureStdout();
        input->Update();
        testing::internal::GetCapturedStdout();
    }

    // The wins of each seat, in the order given.
    std::vector<int> Wins(const std::vector<int>& seats) const
    {
        std::vector<int> wins;
        for (const int seat : seats)
        {
            wins.push_back(scores.WinsOf(seat));
        }
        return wins;
    }

    FakeMouseKit* kit;
    std::unique_ptr<InputManager> input;
    Scoreboard scores{3};
};
} // namespace

TEST_F(ScoreboardTest, WinsBelongToTheControllerWhateverRobotItDrove)
{
    const int first = scores.SeatOf(*input, 0);
    const int second = scores.SeatOf(*input, 1);
    const int pad = scores.SeatOf(*input, 2);
    EXPECT_NE(first, second) << "two mice of the same name are two seats";
    EXPECT_EQ(scores.SeatOf(*input, 1), second) << "a controller keeps its seat";

    struct Match
    {
        std::vector<int> seats;
        std::optional<int> winner;
        // These are totals after the match, not what the match added, in the same order as
        // `seats`.
        std::vector<int> standings; // wins of `seats` after the match
    };
    // Pad wins the second and the fourth match and ends on 2, one short of the limit of 3, so no
    // row may report a won series.
    const Match evening[] = {
        {{first, second}, first, {1, 0}},
        {{second, pad, first}, pad, {0, 1, 1}},
        {{first, pad}, std::nullopt, {1, 1}}, // a draw scores nobody
        {{pad}, pad, {2}},                    // only the match's seats are shown
    };
    for (const Match& match : evening)
    {
        const Scoreboard::Outcome outcome = scores.CountMatch(match.seats, match.winner);
        // An assertion, because the loop below indexes the standings by the number of seats.
        ASSERT_EQ(outcome.standings.size(), match.seats.size());
        for (std::size_t n = 0; n < match.seats.size(); ++n)
        {
            EXPECT_EQ(outcome.standings[n].seat, match.seats[n]);
            EXPECT_EQ(outcome.standings[n].wins, match.standings[n]);
        }
        EXPECT_FALSE(outcome.seriesWon);
    }
    EXPECT_EQ(Wins({first, second, pad}), (std::vector<int>{1, 0, 2}));
}

TEST_F(ScoreboardTest, AControllerPluggedInAgainFindsItsWins)
{
    const int left = scores.SeatOf(*input, 0);
    const int right = scores.SeatOf(*input, 1);
    // Right ends on 2 wins and left on 1: different scores, so a mix-up of the two seats would
    // show, and both below the limit.
    scores.CountMatch({left, right}, right);
    scores.CountMatch({left, right}, right);
    scores.CountMatch({left, right}, left);

    // The second mouse is unplugged and comes back under a new number.
    kit->Queue(MouseEventKind::Disconnect, 1);
    Update();
    const int stranger = kit->Plug("Another mouse");
    const int back = kit->Plug("Same mouse");
    Update();
    // Three mice from the start and two plugged in later: the unplugged one still counts, so its
    // number is not given out again.
    ASSERT_EQ(input->GetMouseCount(), 5);
    // Seats 0 and 1 are taken, and the pad was never asked for its seat, so 2 is the next free
    // one.
    EXPECT_EQ(scores.SeatOf(*input, input->NumberOf(*kit, stranger)), 2) << "a new seat";
    // Left has the same name but is still plugged in, so the returning mouse has to get right's
    // seat and not left's.
    EXPECT_EQ(scores.SeatOf(*input, input->NumberOf(*kit, back)), right);
    EXPECT_EQ(scores.WinsOf(right), 2);
    // While the one that came back is there, a third of that name is someone new.
    const int third = kit->Plug("Same mouse");
    Update();
    EXPECT_EQ(scores.SeatOf(*input, input->NumberOf(*kit, third)), 3);
    EXPECT_EQ(scores.WinsOf(3), 0);
}

TEST_F(ScoreboardTest, TheSeriesEndsAtItsLimitAndEveryoneStartsAgain)
{
    const int a = scores.SeatOf(*input, 0);
    const int b = scores.SeatOf(*input, 2);
    // The score runs 1:0, 1:1, 2:1, 2:2, 3:2, so the fifth match is the first to reach the limit
    // of 3.
    const std::optional<int> winners[] = {a, b, a, b, a};
    std::vector<bool> ended;
    // Kept after the loop because the deciding match's standings still show 3:2 when WinsOf
    // already gives 0.
    Scoreboard::Outcome last;
    for (const std::optional<int>& winner : winners)
    {
        last = scores.CountMatch({a, b}, winner);
        ended.push_back(last.seriesWon);
    }
    EXPECT_EQ(ended, (std::vector<bool>{false, false, false, false, true}));
    // The last standings show the winning score; then the scores start from nothing.
    EXPECT_EQ(last.standings[0].wins, 3);
    EXPECT_EQ(last.standings[1].wins, 2);
    EXPECT_EQ(Wins({a, b}), (std::vector<int>{0, 0}));
    // The seats stay valid in the new series; b goes from 0 to 1, not from 2 to 3.
    EXPECT_FALSE(scores.CountMatch({a, b}, b).seriesWon);
    EXPECT_EQ(Wins({a, b}), (std::vector<int>{0, 1}));
}

TEST_F(ScoreboardTest, WithoutALimitNoSeriesEverEnds)
{
    Scoreboard endless;
    const int seat = endless.SeatOf(*input, 0);
    // 200 wins lie well beyond 99, the highest limit the settings test below reads from a file.
    for (int match = 0; match < 200; ++match)
    {
        ASSERT_FALSE(endless.CountMatch({seat}, seat).seriesWon);
    }
    EXPECT_EQ(endless.WinsOf(seat), 200);
}

TEST(ScoreboardSettings, TheLimitIsAWholeNumberOfWinsOrNone)
{
    // What is not a whole number from 0 to 99 gives 0; 2.5 is not cut down to 2, nor 100 to 99.
    const struct
    {
        const char* text;
        int firstTo;
    } cases[] = {
        {"[Series]\nFirstTo = 5\n", 5},
        {"[Series]\nFirstTo = 0\n", 0},
        {"[Series]\nFirstTo = 99\n", 99},
        {"[Series]\nFirstTo = 100\n", 0},
        {"[Series]\nFirstTo = -2\n", 0},
        {"[Series]\nFirstTo = three\n", 0},
        {"[Series]\nFirstTo = 2.5\n", 0},
        {"[Series]\n", 0},
        {"", 0},
    };
    for (const auto& c : cases)
    {
        TempFolder folder;
        folder.Write("Settings.ini", c.text);
        EXPECT_EQ(Scoreboard::ReadFirstTo(IniFile((folder.path / "Settings.ini").string())),
                  c.firstTo)
            << c.text;
    }
    // The constructor treats a limit that is too high differently from the file: 250 becomes
    // MostWins, not 0.
    EXPECT_EQ(Scoreboard(250).FirstTo(), Scoreboard::MostWins);
}
