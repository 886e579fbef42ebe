/*
 * Checks how IniFile turns text into sections of keys and values, and how ToInt, ToFloat and
 * ReadFloat turn such values into numbers. ParseCase texts are parsed and flattened by LayoutOf
 * into nested vectors, so that content and iteration order are compared at once. Further tests
 * cover line ends, loading one file on top of another, look-ups that add what they do not find,
 * and copies of sections. The number tests run through tables of text and result, and put the text
 * into the failure message.
 */
#include "Core/IniFile.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace
{
using Pairs = std::vector<std::pair<std::string, std::string>>;
using Layout = std::vector<std::pair<std::string, Pairs>>;

// ReadText merges into what the object holds, where earlier values win, so each text gets an empty
// IniFile of its own.
IniFile Parse(const std::string& text)
{
    IniFile file;
    file.ReadText(text);
    return file;
}

// Every section with its pairs, in iteration order.
Layout LayoutOf(const IniFile& file)
{
    Layout layout;
    // Walks the sections instead of looking them up: a look-up adds absent entries and would
    // change the very layout being recorded.
    for (const auto& [name, section] : file)
    {
        Pairs pairs(section.begin(), section.end());
        layout.emplace_back(name, pairs);
    }
    return layout;
}

struct ParseCase
{
    const char* what;
    std::string text;
    Layout expected;
};

std::ostream& operator<<(std::ostream& out, const ParseCase& c)
{
    return out << c.what;
}

class IniFileParse : public ::testing::TestWithParam<ParseCase>
{
};

// Expected sections and keys have to be listed in byte order, not in the order of the text; the
// right pairs in another order fail.
TEST_P(IniFileParse, ReadsSectionsAndKeys)
{
    EXPECT_EQ(LayoutOf(Parse(GetParam().text)), GetParam().expected) << GetParam().what;
}

// Some cases traced: `[Window` loses its last character as if that were the bracket, giving Windo.
// `flag` without an equals sign gets its own name as value. `k=a=b` splits at the first equals
// sign, so the value is a=b. `1 920` becomes 1920, while tabs stay. When section A comes a second
// time, k=2 is dropped because k=1 came first, and m=3 joins. Bytes sort as unsigned, so \xC3
// comes after the letters even where char is signed.
INSTANTIATE_TEST_SUITE_P(
    Lines, IniFileParse,
    ::testing::Values(
        ParseCase{"empty file", "", {}},
        ParseCase{"blank lines, spaces and comments only", "\n   \n# note\n  # indented\n\n", {}},
        ParseCase{
            "comment after a value", "[A]\nKey = Value # note\n", {{"A", {{"Key", "Value"}}}}},
        ParseCase{"keys before the first header",
                  "a=1\n[B]\nb=2\n",
                  {{"", {{"a", "1"}}}, {"B", {{"b", "2"}}}}},
        ParseCase{"split sections merge, first key wins",
                  "[A]\nk=1\n[B]\n[A]\nk=2\nm=3\n",
                  {{"A", {{"k", "1"}, {"m", "3"}}}, {"B", {}}}},
        ParseCase{"line without equals", "[S]\nflag\n", {{"S", {{"flag", "flag"}}}}},
        ParseCase{"empty value and empty key", "[S]\nk=\n=5\n", {{"S", {{"", "5"}, {"k", ""}}}}},
        ParseCase{"value holding equals", "[S]\nk=a=b\n", {{"S", {{"k", "a=b"}}}}},
        ParseCase{"spaces vanish everywhere",
                  "[ My Section ]\nScreen Width = 1 920\n",
                  {{"MySection", {{"ScreenWidth", "1920"}}}}},
        ParseCase{"tabs are kept", "[S]\nkey\t=\tvalue\n", {{"S", {{"key\t", "\tvalue"}}}}},
        ParseCase{"header's last character dropped whatever it is",
                  "[Window\nk=1\n",
                  {{"Windo", {{"k", "1"}}}}},
        ParseCase{"lone bracket names the empty section",
                  "[A]\n[\nk=1\n",
                  {{"", {{"k", "1"}}}, {"A", {}}}},
        ParseCase{"hash inside a value cuts it", "[S]\npath=a#b\n", {{"S", {{"path", "a"}}}}},
        ParseCase{"last line without line feed", "[S]\nk=v", {{"S", {{"k", "v"}}}}},
        ParseCase{"lone carriage return is an ordinary byte",
                  "[S]\nk=a\rb\nlast=x\r",
                  {{"S", {{"k", "a\rb"}, {"last", "x\r"}}}}},
        ParseCase{"byte order: upper case, lower case, then high bytes",
                  "[S]\nb=1\n\xC3\xA9=4\na=2\nC=3\n",
                  {{"S", {{"C", "3"}, {"a", "2"}, {"b", "1"}, {"\xC3\xA9", "4"}}}}},
        ParseCase{"a prefix sorts first", "[S]\nab=1\na=2\n", {{"S", {{"a", "2"}, {"ab", "1"}}}}}));

TEST(IniFile, CrLfAndLfFilesReadTheSame)
{
    // Holds a key before any header, a comment, a blank line, a value with equals signs and a bare
    // key, so a carriage return left behind would show in whichever of them kept it.
    const std::string lf = "a=1\n[Window]\nScreenWidth = 960\n# c\n\n[B]\nx=y=z\nflag\n";
    std::string crlf;
    for (char c : lf)
    {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    EXPECT_EQ(LayoutOf(Parse(crlf)), LayoutOf(Parse(lf)));
    // The comparison above would also hold if both texts were misread alike, so one real value is
    // checked as well.
    EXPECT_EQ(Parse(crlf).Section("Window").Value("ScreenWidth"), "960");
}

TEST(IniFile, LoadsFromDiskAndKeepsWhatIsThere)
{
    TempFolder folder;
    const auto first = folder.Write("Config/first.ini", "[A]\nk=1\n");
    const auto second = folder.Write("Config/second.ini", "[A]\nk=2\nm=3\n[B]\nb=4\n");

    IniFile file(first.string());
    // Loading does not clear the object. k keeps 1 from the first file although the second says 2,
    // while m and section B are new and join, so the file loaded first takes precedence.
    file.Load(second.string());
    EXPECT_EQ(LayoutOf(file), (Layout{{"A", {{"k", "1"}, {"m", "3"}}}, {"B", {{"b", "4"}}}}));
}

TEST(IniFile, BackslashPathsOpenTheSameFile)
{
    TempFolder folder;
    folder.Write("Config/Content.ini", "[Game]\nlist=Content/Images.txt\n");
    WorkingDirectory inside(folder.path);
    // On Linux a backslash is an ordinary character in a file name, so without a conversion this
    // path would name no file and the value would be empty.
    EXPECT_EQ(IniFile("Config\\Content.ini").Section("Game").Value("list"), "Content/Images.txt");
}

TEST(IniFile, MissingFileGivesEmptyLookUps)
{
    IniFile file("no/such/file.ini");
    EXPECT_TRUE(file.empty());
    // A missing file is no error here: the look-up gives an empty string and ToInt makes 0 of it.
    // A caller cannot tell this 0 from one written in the file.
    EXPECT_EQ(ToInt(file.Section("Window").Value("ScreenWidth")), 0);
}

TEST(IniFile, LookUpsOfAbsentEntriesAddThem)
{
    IniFile file = Parse("[A]\nk=1\n");
    EXPECT_TRUE(file.Section("Missing").empty());
    EXPECT_EQ(file.Section("A").Value("absent"), "");

    // Both look-ups left a trace: an empty section Missing and an empty key "absent". Code that
    // walks or compares an IniFile after such look-ups sees these entries too.
    EXPECT_EQ(LayoutOf(file), (Layout{{"A", {{"absent", ""}, {"k", "1"}}}, {"Missing", {}}}));
}

TEST(IniFile, LookUpsAreCaseSensitive)
{
    IniFile file = Parse("[Window]\nWidth=1\n");
    // This look-up adds an empty section "window" beside "Window"; the last check shows that the
    // real one is not disturbed by it.
    EXPECT_EQ(file.Section("window").Value("Width"), "");
    EXPECT_EQ(file.Section("Window").Value("width"), "");
    EXPECT_EQ(file.Section("Window").Value("Width"), "1");
}

TEST(IniFile, SectionsAreIndependentCopies)
{
    IniFile file = Parse("[Window]\nScreenWidth=960\n");
    // Taken by value before the change. Section itself gives access to the stored section, so the
    // assignment below reaches the file but not this copy.
    IniSection copy = file.Section("Window");
    file.Section("Window").Value("ScreenWidth") = "1";
    EXPECT_EQ(copy.Value("ScreenWidth"), "960");
}

TEST(ToInt, ConvertsTheLeadingDecimalNumber)
{
    // Reading stops at the first character that does not fit: "3.9" gives 3, and "0x10" gives the
    // 0 before the x. Numbers beyond the range of int end at its nearest limit. The lowest int is
    // written as -2147483647 - 1 because 2147483648, without its sign, does not fit an int.
    const std::vector<std::pair<std::string, int>> cases = {
        {"1920", 1920},
        {"", 0},
        {"abc", 0},
        {"-3x", -3},
        {"+7", 7},
        {"  \t42", 42},
        {"12abc", 12},
        {"0x10", 0},
        {"-", 0},
        {"3.9", 3},
        {"007", 7},
        {"2147483647", 2147483647},
        {"99999999999999999999", 2147483647},
        {"-99999999999999999999", -2147483647 - 1}};
    for (const auto& [text, expected] : cases)
    {
        EXPECT_EQ(ToInt(text), expected) << '"' << text << '"';
    }
}

TEST(ToFloat, ConvertsTheLeadingDecimalNumber)
{
    // An exponent without digits is left out, so "1e" gives 1. Values too large for a float end at
    // the largest one of their sign. The words inf and nan count as no number, and "0x1p3" gives
    // its leading 0 rather than the 8 it would be in hexadecimal.
    const std::vector<std::pair<std::string, float>> cases = {{"0.5", 0.5f},
                                                              {"2.5", 2.5f},
                                                              {"-.5", -0.5f},
                                                              {"1e3", 1000.0f},
                                                              {"", 0.0f},
                                                              {"abc", 0.0f},
                                                              {".", 0.0f},
                                                              {"-", 0.0f},
                                                              {" 7x", 7.0f},
                                                              {"1e", 1.0f},
                                                              {"2E-1", 0.2f},
                                                              {"5.", 5.0f},
                                                              {"+3", 3.0f},
                                                              {"inf", 0.0f},
                                                              {"nan", 0.0f},
                                                              {"0x1p3", 0.0f},
                                                              {"1e99", 3.40282347e38f},
                                                              {"-1e99", -3.40282347e38f}};
    for (const auto& [text, expected] : cases)
    {
        EXPECT_FLOAT_EQ(ToFloat(text), expected) << '"' << text << '"';
    }
}

TEST(ReadFloat, TellsANumberFromNone)
{
    // Sets apart what ToFloat merges: "0" gives the number 0 while an empty text or "loud" gives
    // none. It suits settings where a missing value must not pass for zero.
    const std::vector<std::pair<std::string, std::optional<float>>> cases = {
        {"0", 0.0f},
        {"35", 35.0f},
        {" 7x", 7.0f},
        {"-0.5", -0.5f},
        {"1e99", 3.40282347e38f},
        {"", std::nullopt},
        {"loud", std::nullopt},
        {".", std::nullopt},
        {"nan", std::nullopt},
        {"inf", std::nullopt}};
    for (const auto& [text, expected] : cases)
    {
        // Compares the optionals themselves: nullopt equals only nullopt, so a 0 returned for
        // "loud" would fail here.
        EXPECT_EQ(ReadFloat(text), expected) << '"' << text << '"';
    }
}
} // namespace
