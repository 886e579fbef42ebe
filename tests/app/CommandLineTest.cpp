// Reading the game's command line: what each argument asks for, and what is refused.
#include "app/CommandLine.h"

#include <gtest/gtest.h>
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
    Unknown, CommandLineParse,
    ::testing::Values(ParseCase{{"--fly"}, Refuse, "", "unknown option '--fly'"},
                      ParseCase{{"--fly=high"}, Refuse, "", "unknown option '--fly'"},
                      ParseCase{{"--"}, Refuse, "", "unknown option '--'"},
                      ParseCase{{"-d"}, Refuse, "", "unexpected argument '-d'"},
                      ParseCase{{"level2"}, Refuse, "", "unexpected argument 'level2'"},
                      ParseCase{{""}, Refuse, "", "unexpected argument ''"},
                      ParseCase{{"--DATA", "x"}, Refuse, "", "unknown option '--DATA'"}));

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
