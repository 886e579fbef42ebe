/*
 * Checks WithIniValue, which sets one key in the text of a settings file and keeps the text around
 * it, and IsIniWord, which tells whether a word can be written and read back unchanged. Each
 * EditCase is compared twice: with the exact text expected, and through IniFile, where the edited
 * text must read like the old one with that key set. The reader's rules therefore decide which
 * line an edit touches. Two table tests follow, on saving the same value twice and on single
 * words.
 */
#include "Core/IniEdit.h"

#include "Core/IniFile.h"

#include <gtest/gtest.h>
#include <tuple>
#include <vector>

namespace
{
// ReadText adds to what an IniFile already holds, so each call starts from a new one.
IniFile Parse(const std::string& text)
{
    IniFile file;
    file.ReadText(text);
    return file;
}

struct EditCase
{
    const char* what;
    std::string before;
    std::string section;
    std::string key;
    std::string value;
    std::string after;
};

// Googletest prints a parameter through this operator, so a failing case is named by its
// description.
std::ostream& operator<<(std::ostream& out, const EditCase& c)
{
    return out << c.what;
}

// The cases register as Texts/IniEdit, so the plain tests further down can use the suite name
// IniEdit without clashing with this fixture. A test filter has to name both to run them all.
class IniEdit : public ::testing::TestWithParam<EditCase>
{
};

// The line to edit is found by the reader's rules. `[ So und ]` is section Sound, and so is
// `[Soundx`, because a header's last character is dropped unread. A key with a tab before its
// equals sign is not MusicVolume, so a new line is added below it. Where a key or section occurs
// twice, the first one changes, since the reader ignores a later value for the same key.
TEST_P(IniEdit, ChangesOnlyTheOneKeyAsTheReaderSeesIt)
{
    const EditCase& c = GetParam();
    const std::string edited = WithIniValue(c.before, c.section, c.key, c.value);
    EXPECT_EQ(edited, c.after);

    // Read back, the file says what it said before, with the one key set.
    IniFile expected = Parse(c.before);
    // Section and Value add what is absent, so the same line serves the cases that bring in a new
    // key or section.
    expected.Section(c.section).Value(c.key) = c.value;
    EXPECT_TRUE(Parse(edited) == expected);
}

const std::string Sound = "[Sound]\nMusicVolume = 30\n";

// Only the value's own characters are replaced: `m   =   2   ` becomes `m   =   40   `. A new key
// goes below the last entry of the section's first block, or right below the header when there is
// none; a new section goes to the end after a blank line. Added lines end in CR LF where the text
// does. A last line `Other = 1\r` gets a space before the added line feed: without it the two
// bytes would read as a CR LF line end and the value would lose its carriage return, while the
// space vanishes on reading.
INSTANTIATE_TEST_SUITE_P(
    Texts, IniEdit,
    ::testing::Values(
        EditCase{"key present", Sound, "Sound", "MusicVolume", "35", "[Sound]\nMusicVolume = 35\n"},
        EditCase{"spacing kept", "[S]\nk=1\nm   =   2   \n", "S", "m", "40",
                 "[S]\nk=1\nm   =   40   \n"},
        EditCase{"comment after the value kept", "[Sound]\nMusicVolume = 30   # loud\n", "Sound",
                 "MusicVolume", "5", "[Sound]\nMusicVolume = 5   # loud\n"},
        EditCase{"comment right after the value", "[S]\npath = a#b\n", "S", "path", "c",
                 "[S]\npath = c#b\n"},
        EditCase{"empty value", "[MouseKit]\nScript =\nVirtualDevices = 0\n", "MouseKit", "Script",
                 "/home/p/mice.txt", "[MouseKit]\nScript = /home/p/mice.txt\nVirtualDevices = 0\n"},
        EditCase{"empty value before a comment", "[S]\nk=# none yet\n", "S", "k", "1",
                 "[S]\nk=1 # none yet\n"},
        EditCase{"key without equals", "[Sound]\nMusicVolume # soon\n", "Sound", "MusicVolume",
                 "35", "[Sound]\nMusicVolume = 35 # soon\n"},
        EditCase{"key absent joins its section after its last entry",
                 "[Window]\nScreenWidth = 1280\n\n# the kit\n[MouseKit]\nBackend = auto\n",
                 "Window", "Fullscreen", "1",
                 "[Window]\nScreenWidth = 1280\nFullscreen = 1\n\n# the kit\n[MouseKit]\nBackend "
                 "= auto\n"},
        EditCase{"key absent from an empty section", "[Sound]\n# MusicVolume = 80\n", "Sound",
                 "MusicVolume", "35", "[Sound]\nMusicVolume = 35\n# MusicVolume = 80\n"},
        EditCase{"section absent", "# mine\n[Window]\nScreenWidth = 800\n", "Sound", "MusicVolume",
                 "35", "# mine\n[Window]\nScreenWidth = 800\n\n[Sound]\nMusicVolume = 35\n"},
        EditCase{"empty file", "", "Sound", "MusicVolume", "35", "[Sound]\nMusicVolume = 35\n"},
        EditCase{"last line without line feed", "[Sound]\nMusicVolume = 30", "Sound", "MusicVolume",
                 "35", "[Sound]\nMusicVolume = 35"},
        EditCase{"line feed added before a new line", "[Sound]\nOther = 1", "Sound", "MusicVolume",
                 "35", "[Sound]\nOther = 1\nMusicVolume = 35\n"},
        EditCase{"a last line's own carriage return stays its own", "[S]\nOther = 1\r", "S", "k",
                 "2", "[S]\nOther = 1\r \nk = 2\n"},
        EditCase{"a carriage return in a last comment", "[S]\nOther = 1 # one\r", "S", "k", "2",
                 "[S]\nOther = 1 # one\r \nk = 2\n"},
        EditCase{"line feed added before a new section", "[Window]\nScreenWidth = 800", "Sound",
                 "MusicVolume", "35", "[Window]\nScreenWidth = 800\n\n[Sound]\nMusicVolume = 35\n"},
        EditCase{"same key in another section left alone",
                 "[Other]\nMusicVolume = 1\n[Sound]\nMusicVolume = 30\n", "Sound", "MusicVolume",
                 "35", "[Other]\nMusicVolume = 1\n[Sound]\nMusicVolume = 35\n"},
        EditCase{"same key only in another section", "[Other]\nMusicVolume = 1\n", "Sound",
                 "MusicVolume", "35", "[Other]\nMusicVolume = 1\n\n[Sound]\nMusicVolume = 35\n"},
        EditCase{"comments and blank lines kept",
                 "# my settings\n\n[Sound]\n# quiet please\n\nMusicVolume = 10 # was 30\n\n# end",
                 "Sound", "MusicVolume", "15",
                 "# my settings\n\n[Sound]\n# quiet please\n\nMusicVolume = 15 # was 30\n\n# end"},
        EditCase{"CRLF line changed", "[Sound]\r\nMusicVolume = 30\r\n", "Sound", "MusicVolume",
                 "35", "[Sound]\r\nMusicVolume = 35\r\n"},
        EditCase{"CRLF lines added", "[Sound]\r\nOther = 1\r\n", "Sound", "MusicVolume", "35",
                 "[Sound]\r\nOther = 1\r\nMusicVolume = 35\r\n"},
        EditCase{"CRLF section added", "[Window]\r\nScreenWidth = 800", "Sound", "MusicVolume",
                 "35", "[Window]\r\nScreenWidth = 800\r\n\r\n[Sound]\r\nMusicVolume = 35\r\n"},
        EditCase{"first occurrence is the one read",
                 "[Sound]\nA = 1\n[Window]\n[Sound]\nMusicVolume = 50\nMusicVolume = 60\n", "Sound",
                 "MusicVolume", "35",
                 "[Sound]\nA = 1\n[Window]\n[Sound]\nMusicVolume = 35\nMusicVolume = 60\n"},
        EditCase{"absent key goes to the section's first block",
                 "[Sound]\nA = 1\n[Window]\n[Sound]\nB = 2\n", "Sound", "MusicVolume", "35",
                 "[Sound]\nA = 1\nMusicVolume = 35\n[Window]\n[Sound]\nB = 2\n"},
        EditCase{"spaces inside names vanish", "[ So und ]\nMusic Volume = 3 0\n", "Sound",
                 "MusicVolume", "35", "[ So und ]\nMusic Volume = 35\n"},
        EditCase{"a header's last character is dropped whatever it is",
                 "[Soundx\nMusicVolume = 30\n[Sound\nMusicVolume = 40\n", "Sound", "MusicVolume",
                 "35", "[Soundx\nMusicVolume = 35\n[Sound\nMusicVolume = 40\n"},
        EditCase{"a tab belongs to the key", "[Sound]\nMusicVolume\t= 30\n", "Sound", "MusicVolume",
                 "35", "[Sound]\nMusicVolume\t= 30\nMusicVolume = 35\n"},
        EditCase{"keys before the first header", "a = 1\n[S]\nb = 2\n", "", "a", "7",
                 "a = 7\n[S]\nb = 2\n"},
        EditCase{"a new key before the first header", "[S]\nb = 2\n", "", "a", "7",
                 "a = 7\n[S]\nb = 2\n"}));

// The game saves whenever the player changes a setting: saving what is already there must
// leave the file as it is, or it grows with every save.
TEST(IniEdit, SavingTheSameValueAgainChangesNothing)
{
    // Each pair is a text and the value saved under k in section S. They are the cases where a
    // save has to add something: an equals sign, a space before a comment, or a space after a lone
    // carriage return. The second save must find it there and not add it again.
    const std::vector<std::tuple<std::string, std::string>> cases = {
        {"[S]\nk #note\n", ""},     {"[S]\nk = #note\n", ""}, {"[S]\nk=#note\n", ""},
        {"[S]\nk = 1 #note\n", ""}, {"[S]\nk #note\n", "1"},  {"[S]\nk=#note\n", "1"},
        {"[S]\nk\n", ""},           {"[S]\nother = 1\r", ""}, {"[S]\nk =\n", "2"},
    };
    for (const auto& [text, value] : cases)
    {
        // The first save may change the text, so the second is compared with the first and not
        // with `text`. A bare `k` reads as the value "k", for example, so saving an empty value
        // has to add an equals sign once.
        const std::string once = WithIniValue(text, "S", "k", value);
        EXPECT_EQ(WithIniValue(once, "S", "k", value), once) << text << " <- '" << value << "'";
    }
}

TEST(IniEdit, WordsThatReadBackUnchanged)
{
    // False marks words that would not survive everywhere in a file: "Music Volume" loses its
    // space, "a#b" is cut to "a", and a line break ends the entry. "a=b" is false too, although
    // the reader keeps it whole as a value; as a key it would be split at the equals sign. The
    // empty word is allowed, since a key may have an empty value.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"35", true},    {"", true},      {"/home/p/mice.txt", true}, {"Music Volume", false},
        {"a#b", false},  {"a=b", false},  {"[Sound", false},          {"Sound]", false},
        {"a\nb", false}, {"a\rb", false},
    };
    for (const auto& [word, fits] : cases)
    {
        EXPECT_EQ(IsIniWord(word), fits) << word;
    }
}
} // namespace
