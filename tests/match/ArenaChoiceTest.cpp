// The arenas of the level file in the order of their numbers, the choice moved on by the
// sign and by a rotation.
#include "match/ArenaChoice.h"

#include <gtest/gtest.h>

namespace
{
// The text goes straight into the parser through ReadText, so no case needs a file on disk.
IniFile Levels(const std::string& text)
{
    IniFile file;
    file.ReadText(text);
    return file;
}

// Keeps the order of Arenas(), so comparing the result checks the order as well as which sections
// were taken.
std::vector<std::string> Sections(const ArenaChoice& choice)
{
    std::vector<std::string> sections;
    for (const ArenaChoice::Arena& arena : choice.Arenas())
    {
        sections.push_back(arena.section);
    }
    return sections;
}
} // namespace

TEST(ArenaChoice, TheArenasAreTheLevelSectionsByNumberTheFirstAlwaysAmongThem)
{
    // The first case tells order by number from order by text, which would put Level10 before
    // Level2. The second holds names that merely resemble a level section: no number, letters
    // after it, a small first letter. Level1 is expected even where the file lacks it, while
    // Level0 and Level99999 are left out.
    const struct
    {
        const char* file;
        std::vector<std::string> arenas;
    } cases[] = {
        {"[Level10]\n[Level2]\n[Level1]\n", {"Level1", "Level2", "Level10"}},
        {"[Level2]\n[Settings]\n[Levels]\n[Level2b]\n[level3]\n", {"Level1", "Level2"}},
        {"", {"Level1"}},
        {"[Level0]\n[Level99999]\n[Level3]\n", {"Level1", "Level3"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(Sections(ArenaChoice(Levels(c.file))), c.arenas);
    }
}

TEST(ArenaChoice, NamesAndPicturesComeFromTheSectionsOrTheirDefaults)
{
    // Each section leaves out one key, so both defaults show: Level1 has no picture and gets
    // ArenaSmall, Level2 has no name and goes by its section. The picture Pit becomes the preview
    // PitSmall.
    const ArenaChoice choice(Levels("[Level1]\nName = Foundry\n[Level2]\nPicture = Pit\n"));
    ASSERT_EQ(choice.Arenas().size(), 2u);
    EXPECT_EQ(choice.Arenas()[0].name, "Foundry");
    EXPECT_EQ(choice.Arenas()[0].preview, "ArenaSmall");
    EXPECT_EQ(choice.Arenas()[1].name, "Level2");
    EXPECT_EQ(choice.Arenas()[1].preview, "PitSmall");
}

TEST(ArenaChoice, TheChoiceGoesRoundAndARotationMovesItAfterEveryMatch)
{
    for (const bool rotate : {false, true})
    {
        SCOPED_TRACE(rotate ? "rotating" : "chosen");
        ArenaChoice choice(Levels("[Level1]\n[Level2]\n[Level3]\n"), rotate);
        EXPECT_EQ(choice.Next().section, "Level1");
        // Two moves lead from Level1 to Level3, and the third below wraps round to Level1.
        choice.ChooseTheFollowing();
        choice.ChooseTheFollowing();
        EXPECT_EQ(choice.Next().section, "Level3");
        choice.ChooseTheFollowing();
        EXPECT_EQ(choice.Next().section, "Level1");
        // Only a rotating choice moves on here, from Level1 to Level2.
        choice.MatchPlayed();
        EXPECT_EQ(choice.Next().section, rotate ? "Level2" : "Level1");
        // A section that is not among the arenas is refused and must leave the choice where it
        // was.
        EXPECT_FALSE(choice.Choose("Level7"));
        EXPECT_EQ(choice.Next().section, rotate ? "Level2" : "Level1");
        EXPECT_TRUE(choice.Choose("Level3"));
        // Played from the last arena, a rotation has to wrap to Level1 as the sign does.
        choice.MatchPlayed();
        EXPECT_EQ(choice.Next().section, rotate ? "Level1" : "Level3");
    }
}

TEST(ArenaChoice, OnlyRotateInTheMatchSectionRotates)
{
    // The value may be written in either case but must be the whole word, and it counts only under
    // [Match]. An empty value or a missing section means no rotation.
    const struct
    {
        const char* settings;
        bool rotates;
    } cases[] = {
        {"[Match]\nArenas = rotate\n", true},
        {"[Match]\nArenas = Rotate\n", true},
        {"[Match]\nArenas = chosen\n", false},
        {"[Match]\nArenas =\n", false},
        {"[Series]\nArenas = rotate\n", false},
        {"[Match]\nArenas = rotates\n", false},
        {"", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.settings);
        EXPECT_EQ(ArenaChoice::ReadRotate(Levels(c.settings)), c.rotates);
    }
}
