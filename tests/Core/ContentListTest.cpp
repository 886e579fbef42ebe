/*
 * Checks how ContentList::Read splits a stream into records of alias and path. Each ListCase holds
 * a text and the records it must give, and the suite runs once per case over a string stream. The
 * cases fix the rule that an alias runs to the first space, even across line breaks, and a path
 * from there to the end of its line.
 */
#include "Core/ContentList.h"

#include "support/TempFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace
{
using Records = std::vector<ContentList::Record>;

struct ListCase
{
    const char* what;
    std::string text;
    Records expected;
};

std::ostream& operator<<(std::ostream& out, const ListCase& c)
{
    return out << c.what;
}

class ContentListRead : public ::testing::TestWithParam<ListCase>
{
};

TEST_P(ContentListRead, SplitsAliasFromPath)
{
    std::istringstream in(GetParam().text);
    const Records records = ContentList::Read(in);
    // Asserted, not just expected: if Read gave more records than the case lists, the loop below
    // would index past the end of `expected`.
    ASSERT_EQ(records.size(), GetParam().expected.size()) << GetParam().what;
    for (std::size_t i = 0; i < records.size(); ++i)
    {
        EXPECT_EQ(records[i].alias, GetParam().expected[i].alias) << GetParam().what << " #" << i;
        EXPECT_EQ(records[i].path, GetParam().expected[i].path) << GetParam().what << " #" << i;
    }
}

// Longer than the 255 characters a field keeps: the case built from it must lose 45 from each
// field and still find the next line's record.
const std::string Long(300, 'x');

INSTANTIATE_TEST_SUITE_P(
    Lists, ContentListRead,
    ::testing::Values(
        ListCase{"empty list", "", {}},
        ListCase{"two records, final line break makes none",
                 "Ball Content/Gfx/ball.png\nArena Content/Gfx/arena.png\n",
                 {{"Ball", "Content/Gfx/ball.png"}, {"Arena", "Content/Gfx/arena.png"}}},
        ListCase{"no final line break", "Ball ball.png", {{"Ball", "ball.png"}}},
        ListCase{"CR LF line ends", "A a.png\r\nB b.png\r\n", {{"A", "a.png"}, {"B", "b.png"}}},
        ListCase{"path with spaces", "Music My Song.ogg\n", {{"Music", "My Song.ogg"}}},
        ListCase{"line without a space runs on into the next",
                 "Lonely\nBall ball.png\n",
                 {{"Lonely\nBall", "ball.png"}}},
        ListCase{"blank line joins the next alias",
                 "A a.png\n\nB b.png\n",
                 {{"A", "a.png"}, {"\nB", "b.png"}}},
        ListCase{"alias only at the end", "A a.png\nB", {{"A", "a.png"}, {"B", ""}}},
        ListCase{"overlong fields are cut at 255 and reading goes on",
                 Long + " " + Long + "\nB b.png\n",
                 {{Long.substr(0, 255), Long.substr(0, 255)}, {"B", "b.png"}}}));
} // namespace
