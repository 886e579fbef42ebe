// The safe area's shrinking as the match's steps count it.
#include "match/SuddenDeath.h"

#include <gtest/gtest.h>
#include <limits>

// Plays a SuddenDeath rule forward with Advance and then asks how much of the field is still safe.
// With a start at 1000 ms the share is 1 up to that time, 0.5 at 11000 and 0 at 21000, so the
// shrinking takes 20 seconds. A start of zero, below zero or NaN means it does not come at all.
TEST(SuddenDeath, TheSafeAreaShrinksFromTheFieldToNothingAfterItsTimeAndNeverAtZero)
{
    const sf::Vector2f middle(960.0f, 540.0f);
    const sf::Vector2f half(760.0f, 420.0f);
    struct Case
    {
        float startAfter;
        float played;
        float share;
    };
    const float never = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {0.0f, 1e9f, 1.0f},       {-5.0f, 1e9f, 1.0f},       {never, 1e9f, 1.0f},
        {1000.0f, 1000.0f, 1.0f}, {1000.0f, 11000.0f, 0.5f}, {1000.0f, 21000.0f, 0.0f},
        {1000.0f, 1e7f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "start " << c.startAfter << ", played " << c.played);
        SuddenDeath rule(c.startAfter, middle, half);
        // In 10 ms steps, as the match plays, up to the last odd piece.
        float left = c.played;
        // Times from 1e6 up go in as one step: near 1e9 a float cannot show a difference of 10, so
        // the loop would not end.
        for (; left >= 10.0f && left < 1e6f; left -= 10.0f)
        {
            rule.Advance(10.0f);
        }
        rule.Advance(left);
        EXPECT_NEAR(rule.SafeShare(), c.share, 1e-3f);
        EXPECT_EQ(rule.Begun(), c.share < 1.0f);
        // At share 0 not even the middle is safe.
        EXPECT_EQ(rule.Safe(middle), c.share > 0.0f);
        // The point lies 456 to the right, 0.6 of the half width: inside at share 1, outside at
        // 0.5.
        EXPECT_EQ(rule.Safe(middle + sf::Vector2f(half.x * 0.6f, 0.0f)), c.share >= 0.6f);
        EXPECT_EQ(rule.Safe(middle + sf::Vector2f(0.0f, half.y * 0.6f)), c.share >= 0.6f);
    }
}

TEST(SuddenDeath, StepsThatAreNotTimeChangeNothing)
{
    SuddenDeath rule(100.0f, {0.0f, 0.0f}, {100.0f, 100.0f});
    for (const float step : {std::numeric_limits<float>::quiet_NaN(), -1000.0f,
                             std::numeric_limits<float>::infinity()})
    {
        rule.Advance(step);
    }
    EXPECT_FALSE(rule.Begun());
    // Had the -1000 been counted, 101 more would not reach the start at 100.
    rule.Advance(101.0f);
    EXPECT_TRUE(rule.Begun());
}
