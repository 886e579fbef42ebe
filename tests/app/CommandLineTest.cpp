// Reading the game's command line: what each argument asks for, and what is refused.
#include "app/CommandLine.h"

#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace
{
struct ParseCase
{
    std::vector<std::string> arguments;
    CommandLine::Action action;
    std::string dataFolder;
    std::string problem;
};

std::ostream& operator<<(std::ostream& out, const ParseCase& c)
{
    out << "tinkerfell";
    for (const std::string& argument : c.arguments)
    {
        out << " '" << argument << "'";
    }
    return out;
}

class CommandLineParse : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(CommandLineParse, ReadsWhatThePlayerAskedFor)
{
    const ParseCase& c = GetParam();
    const CommandLine command = CommandLine::Parse(c.arguments);
    EXPECT_EQ(command.action, c.action);
    EXPECT_EQ(command.dataFolder, c.dataFolder);
    EXPECT_EQ(command.problem, c.problem);
}

constexpr CommandLine::Action Play = CommandLine::Action::Play;
constexpr CommandLine::Action Refuse = CommandLine::Action::Refuse;
constexpr CommandLine::Action Help = CommandLine::Action::ShowHelp;
constexpr CommandLine::Action Version = CommandLine::Action::ShowVersion;

INSTANTIATE_TEST_SUITE_P(
    DataFolder, CommandLineParse,
    ::testing::Values(ParseCase{{}, Play, "", ""},
                      ParseCase{{"--data", "/games/tinkerfell"}, Play, "/games/tinkerfell", ""},
                      ParseCase{{"--data=my game"}, Play, "my game", ""},
                      ParseCase{{"--data", "-odd name"}, Play, "-odd name", ""},
                      ParseCase{{"--data"}, Refuse, "", "--data needs a value: DIR"},
                      ParseCase{{"--data", ""}, Refuse, "", "--data needs the name of a folder"},
                      ParseCase{{"--data="}, Refuse, "", "--data needs the name of a folder"},
                      ParseCase{
                          {"--data", "a", "--data", "b"}, Refuse, "a", "--data is given twice"}));

INSTANTIATE_TEST_SUITE_P(
    HelpAndVersion, CommandLineParse,
    ::testing::Values(ParseCase{{"--help"}, Help, "", ""},
                      ParseCase{{"--version"}, Version, "", ""},
                      ParseCase{{"--version", "--help"}, Help, "", ""},
                      ParseCase{{"--help", "--version"}, Help, "", ""},
                      ParseCase{{"--data", "x", "--version"}, Version, "x", ""},
                      ParseCase{{"--help", "--fly"}, Refuse, "", "unknown option '--fly'"},
                      ParseCase{{"--help=yes"}, Refuse, "", "--help takes no value"},
                      ParseCase{{"--version="}, Refuse, "", "--version takes no value"},
                      ParseCase{{"--help", "--help"}, Refuse, "", "--help is given twice"},
                      ParseCase{{"--help", "me"}, Refuse, "", "unexpected argument 'me'"}));

INSTANTIATE_TEST_SUITE_P(
    Unknown, CommandLineParse,
    ::testing::Values(ParseCase{{"--fly"}, Refuse, "", "unknown option '--fly'"},
                      ParseCase{{"--fly=high"}, Refuse, "", "unknown option '--fly'"},
                      ParseCase{{"--"}, Refuse, "", "unknown option '--'"},
                      ParseCase{{"-d"}, Refuse, "", "unexpected argument '-d'"},
                      ParseCase{{"level2"}, Refuse, "", "unexpected argument 'level2'"},
                      ParseCase{{""}, Refuse, "", "unexpected argument ''"},
                      ParseCase{{"--DATA", "x"}, Refuse, "", "unknown option '--DATA'"}));

// The lines of the text that begin with `start`.
int LinesStartingWith(const std::string& text, const std::string& start)
{
    int count = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
    {
        count += line.rfind(start, 0) == 0;
    }
    return count;
}

TEST(CommandLine, HelpNamesEveryOptionOnALineOfItsOwn)
{
    std::ostringstream out;
    std::ostringstream errors;
    EXPECT_EQ(CommandLine::Parse({"--help"}).Answer(out, errors), 0);
    EXPECT_EQ(errors.str(), "");
    EXPECT_EQ(out.str(), CommandLine::Usage());
    EXPECT_EQ(LinesStartingWith(out.str(), "Usage: tinkerfell "), 1) << out.str();
    for (const char* option : {"--data DIR ", "--help ", "--version "})
    {
        EXPECT_EQ(LinesStartingWith(out.str(), std::string("  ") + option), 1) << option << " in\n"
                                                                               << out.str();
    }
}

TEST(CommandLine, VersionSaysTheGamesVersion)
{
    std::ostringstream out;
    std::ostringstream errors;
    EXPECT_EQ(CommandLine::Parse({"--version"}).Answer(out, errors), 0);
    EXPECT_EQ(errors.str(), "");
    EXPECT_TRUE(std::regex_match(out.str(), std::regex("tinkerfell [0-9]+\\.[0-9]+\\.[0-9]+\n")))
        << out.str();
}

TEST(CommandLine, ARefusedRunSaysWhyOnTheErrorStreamAndEndsWithTheUsageError)
{
    std::ostringstream out;
    std::ostringstream errors;
    const int code = CommandLine::Parse({"--fly"}).Answer(out, errors);
    EXPECT_EQ(code, 2);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(errors.str(), "tinkerfell: unknown option '--fly'\nTry 'tinkerfell --help'.\n");
}
} // namespace
