// The pause of a match: stopped at a press, a three-second countdown at the next, and a
// press during the countdown stops it again.
#include "match/MatchPause.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{
// Runs steps of 10 ms; how many of them the match took.
int Steps(MatchPause& pause, int count)
{
    int run = 0;
    for (int n = 0; n < count; ++n)
    {
        run += pause.Step(10.0f) ? 1 : 0;
    }
    return run;
}
} // namespace

TEST(MatchPause, StopsAtAPressAndGoesOnThreeSecondsAfterTheNext)
{
    MatchPause pause;
    EXPECT_EQ(Steps(pause, 5), 5);
    pause.Press();
    EXPECT_EQ(pause.GetStage(), MatchPause::Stage::Paused);
    EXPECT_EQ(Steps(pause, 100000), 0) << "a pause lasts until someone goes on";
    pause.Press();
    std::vector<int> shown;
    for (int n = 0; n < 299; ++n)
    {
        ASSERT_FALSE(pause.Step(10.0f)) << n;
        if (shown.empty() || shown.back() != pause.SecondsLeft())
        {
            shown.push_back(pause.SecondsLeft());
        }
    }
    EXPECT_EQ(shown, (std::vector<int>{3, 2, 1}));
    EXPECT_TRUE(pause.Step(10.0f)) << "the step that ends the countdown is the match's";
    EXPECT_TRUE(pause.Running());
    EXPECT_EQ(pause.SecondsLeft(), 0);
}

TEST(MatchPause, APressDuringTheCountdownStopsAgainAndTheNextCountsAfresh)
{
    MatchPause pause;
    pause.Press();
    pause.Press();
    EXPECT_EQ(Steps(pause, 250), 0);
    pause.Press();
    EXPECT_EQ(pause.GetStage(), MatchPause::Stage::Paused);
    EXPECT_EQ(Steps(pause, 1000), 0);
    pause.Press();
    EXPECT_EQ(pause.SecondsLeft(), 3);
    EXPECT_EQ(Steps(pause, 299), 0);
    EXPECT_EQ(Steps(pause, 1), 1);
}
