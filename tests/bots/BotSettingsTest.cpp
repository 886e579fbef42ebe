// The bots' settings file: levels, the demo and what a bad value does.
#include "bots/BotSettings.h"

#include <gtest/gtest.h>
#include <sstream>

namespace
{
// Parses settings from text in memory and hands back both the settings and the complaints printed
// on the way, so the tests need no files of their own. Empty text yields the built-in values,
// which serve as the yardstick for the shipped file and for input that is refused. The tests cover
// agreement with the shipped file, accepted overrides, refused values and the cycle of levels.
BotSettings ReadText(const std::string& text, std::string& problems)
{
    IniFile file;
    file.ReadText(text);
    std::ostringstream said;
    BotSettings settings = BotSettings::Read(file, said);
    // Assigning replaces what the caller's string held, so a read without complaints leaves it
    // empty.
    problems = said.str();
    return settings;
}

TEST(BotSettings, TheShippedFileSaysWhatTheGameHasBuiltIn)
{
    std::ostringstream problems;
    const BotSettings shipped =
        BotSettings::Read(IniFile(std::string(TF_GAME_DIR) + "/Config/Bots.ini"), problems);
    // An empty IniFile sets no key, so every value here is the built-in one. Both reads write to
    // the same stream, and the single check below covers them together.
    const BotSettings builtIn = BotSettings::Read(IniFile(), problems);
    EXPECT_EQ(problems.str(), "");
    ASSERT_EQ(shipped.Levels().size(), 3u);
    for (std::size_t n = 0; n < shipped.Levels().size(); ++n)
    {
        // Levels are paired by position, so comparing the names also pins their order.
        const BotLevel& a = shipped.Levels()[n];
        const BotLevel& b = builtIn.Levels()[n];
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(a.reactionTime, b.reactionTime) << a.name;
        EXPECT_EQ(a.aimError, b.aimError) << a.name;
        EXPECT_EQ(a.handSpeed, b.handSpeed) << a.name;
        EXPECT_EQ(a.edgeMargin, b.edgeMargin) << a.name;
        EXPECT_EQ(a.pushAdvantage, b.pushAdvantage) << a.name;
        EXPECT_EQ(a.charging, b.charging) << a.name;
        EXPECT_EQ(a.dodges, b.dodges) << a.name;
    }
    EXPECT_EQ(shipped.level, "normal");
    EXPECT_EQ(shipped.thinkingDelay, builtIn.thinkingDelay);
    EXPECT_EQ(shipped.demoBots, builtIn.demoBots);
    // The levels are what their names say: the harder, the quicker and the straighter.
    EXPECT_GT(builtIn.Level("easy").reactionTime, builtIn.Level("normal").reactionTime);
    // Together with the line above this gives easy > normal > hard; for the aim only the two ends
    // are compared.
    EXPECT_GT(builtIn.Level("normal").reactionTime, builtIn.Level("hard").reactionTime);
    EXPECT_GT(builtIn.Level("easy").aimError, builtIn.Level("hard").aimError);
}

TEST(BotSettings, APlayersValuesOverTheBuiltInOnes)
{
    std::string problems;
    const BotSettings settings = ReadText("[Bots]\nLevel = hard\nThinkingDelay = 250\n"
                                          "DemoBots = 0\n[easy]\nReactionTime = 500\nDodges = 1\n",
                                          problems);
    EXPECT_EQ(problems, "");
    EXPECT_EQ(settings.level, "hard");
    EXPECT_EQ(settings.thinkingDelay, 250.0f);
    // 0 is an accepted value that turns the demo off, unlike 1, which is refused.
    EXPECT_EQ(settings.demoBots, 0);
    EXPECT_EQ(settings.Level("easy").reactionTime, 500.0f);
    EXPECT_TRUE(settings.Level("easy").dodges);
    EXPECT_EQ(settings.Level("no such level").name, "hard") << "the chosen level stands in";
}

TEST(BotSettings, ABadValueIsNamedAndTheBuiltInOneStays)
{
    struct Case
    {
        std::string text;
        std::string said;
    };
    // DemoBots has two rules: 9 breaks the range 0 to 8, while 1 lies inside it and is refused
    // separately. The nan case matters because NaN compares false with any bound, so a check that
    // only refuses values below or above a limit would let it through.
    const Case cases[] = {
        {"[Bots]\nLevel = expert\n", "Bots.ini: [Bots] Level must be easy, normal or hard"},
        {"[Bots]\nThinkingDelay = 0\n", "Bots.ini: [Bots] ThinkingDelay must be a number from 10"},
        {"[Bots]\nDemoBots = 1\n", "Bots.ini: [Bots] DemoBots must be 0 (no demo) or from 2 to 8"},
        {"[Bots]\nDemoBots = 9\n", "Bots.ini: [Bots] DemoBots must be a number from 0 to 8"},
        {"[hard]\nReactionTime = -5\n", "Bots.ini: [hard] ReactionTime must be a number from 0"},
        {"[easy]\nAimError = lots\n", "Bots.ini: [easy] AimError must be a number from 0 to 90"},
        {"[normal]\nEdgeMargin = 1.5\n", "Bots.ini: [normal] EdgeMargin must be a number"},
        {"[normal]\nHandSpeed = nan\n", "Bots.ini: [normal] HandSpeed must be a number"},
    };
    std::string unused;
    const BotSettings builtIn = ReadText("", unused);
    for (const Case& c : cases)
    {
        std::string problems;
        const BotSettings settings = ReadText(c.text, problems);
        // Searching backwards from position 0 can match only at the start, so this tests a prefix
        // and leaves the rest of the message free.
        EXPECT_EQ(problems.rfind(c.said, 0), 0u) << c.text << " said: " << problems;
        // One newline means one complaint: a bad value must not set off a second message.
        EXPECT_EQ(std::count(problems.begin(), problems.end(), '\n'), 1) << problems;
        EXPECT_EQ(settings.level, builtIn.level) << c.text;
        EXPECT_EQ(settings.thinkingDelay, builtIn.thinkingDelay) << c.text;
        EXPECT_EQ(settings.demoBots, builtIn.demoBots) << c.text;
        // All levels are compared, not just the one named in the text, so a bad value under [hard]
        // may not disturb easy or normal either. The four fields are those the cases above try to
        // set.
        for (const BotLevel& level : settings.Levels())
        {
            const BotLevel& original = builtIn.Level(level.name);
            EXPECT_EQ(level.reactionTime, original.reactionTime) << c.text;
            EXPECT_EQ(level.aimError, original.aimError) << c.text;
            EXPECT_EQ(level.edgeMargin, original.edgeMargin) << c.text;
            EXPECT_EQ(level.handSpeed, original.handSpeed) << c.text;
        }
    }
}

TEST(BotSettings, TheLevelKeyGoesRoundFromEasyToHard)
{
    std::string problems;
    const BotSettings settings = ReadText("", problems);
    EXPECT_EQ(settings.NextLevel("easy"), "normal");
    EXPECT_EQ(settings.NextLevel("normal"), "hard");
    // The last level wraps round to the first, so repeated calls never run out of levels.
    EXPECT_EQ(settings.NextLevel("hard"), "easy");
}
} // namespace
