// Reading the game's command line: what each argument asks for, and what is refused.
#include "app/CommandLine.h"

#include "Core/IniFile.h"

#include <gtest/gtest.h>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Feeds lists of arguments to CommandLine::Parse and compares the fields of the result with tables
// of cases. For each group of options, a case struct, an empty fixture and one TEST_P belong
// together, and the INSTANTIATE_TEST_SUITE_P tables supply the rows. The expected problem is empty
// where the arguments are accepted; otherwise it holds the exact text of the refusal. The plain
// tests at the end go one step further and call Answer on the parsed result, checking its exit
// code and what it writes to each stream.
struct ParseCase
{
    std::vector<std::string> arguments;
    CommandLine::Action action;
    std::string dataFolder;
    std::string problem;
};

// A case is named by its command line, which also names its test.
std::ostream& PrintCommand(std::ostream& out, const std::vector<std::string>& arguments)
{
    // Each argument is quoted, so that an empty one or one with spaces can still be told apart in
    // the test's output.
    out << "tinkerfell";
    for (const std::string& argument : arguments)
    {
        out << " '" << argument << "'";
    }
    return out;
}

// It stands in the same namespace as ParseCase, where googletest finds it by the argument's type.
// Without it a failing case would be printed as raw bytes.
std::ostream& operator<<(std::ostream& out, const ParseCase& c)
{
    return PrintCommand(out, c.arguments);
}

// Adds nothing of its own. It ties the name of the suite to the type of its rows.
class CommandLineParse : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(CommandLineParse, ReadsWhatThePlayerAskedFor)
{
    const ParseCase& c = GetParam();
    const CommandLine command = CommandLine::Parse(c.arguments);
    EXPECT_EQ(command.action, c.action);
    // Checked for refusals too: what was read before the problem stays in the result. After
    // "--data a --data b" the folder is still "a".
    EXPECT_EQ(command.dataFolder, c.dataFolder);
    EXPECT_EQ(command.problem, c.problem);
}

// Short names to keep the rows of the tables readable; the later suites use Play and Refuse as
// well.
constexpr CommandLine::Action Play = CommandLine::Action::Play;
constexpr CommandLine::Action Refuse = CommandLine::Action::Refuse;
constexpr CommandLine::Action Help = CommandLine::Action::ShowHelp;
constexpr CommandLine::Action Version = CommandLine::Action::ShowVersion;
constexpr CommandLine::Action ListDevices = CommandLine::Action::ListDevices;

// A value may follow as the next argument or after "=", and one that begins with a single dash is
// still a value. A missing value and an empty one are different mistakes with different messages.
// The folders are not created here, so parsing has to take a name without looking for the folder.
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

// When several of these are given, help wins over the list of devices, and the list over the
// version, whatever their order. A mistake anywhere wins over all three. An "=" with nothing
// behind it still counts as giving a value.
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
                      ParseCase{{"--help", "me"}, Refuse, "", "unexpected argument 'me'"},
                      ParseCase{{"--list-devices"}, ListDevices, "", ""},
                      ParseCase{{"--version", "--list-devices"}, ListDevices, "", ""},
                      ParseCase{{"--list-devices", "--version"}, ListDevices, "", ""},
                      ParseCase{{"--list-devices", "--help"}, Help, "", ""},
                      ParseCase{{"--data", "x", "--list-devices"}, ListDevices, "x", ""},
                      ParseCase{
                          {"--list-devices=all"}, Refuse, "", "--list-devices takes no value"}));

// Two dashes at the front make an argument an option, known or not; anything else is unexpected.
// The message leaves out what follows "=", so "--fly=high" is reported as '--fly'. Names must
// match in case. Only the first problem is told: after '--DATA' nothing is said about "x".
INSTANTIATE_TEST_SUITE_P(
    Unknown, CommandLineParse,
    ::testing::Values(ParseCase{{"--fly"}, Refuse, "", "unknown option '--fly'"},
                      ParseCase{{"--fly=high"}, Refuse, "", "unknown option '--fly'"},
                      ParseCase{{"--"}, Refuse, "", "unknown option '--'"},
                      ParseCase{{"-d"}, Refuse, "", "unexpected argument '-d'"},
                      ParseCase{{"level2"}, Refuse, "", "unexpected argument 'level2'"},
                      ParseCase{{""}, Refuse, "", "unexpected argument ''"},
                      ParseCase{{"--DATA", "x"}, Refuse, "", "unknown option '--DATA'"}));

// A refusal is one line whatever the arguments hold: what it quotes of them is escaped.
INSTANTIATE_TEST_SUITE_P(
    ControlCharacters, CommandLineParse,
    ::testing::Values(
        ParseCase{{"--fly\nhigh"}, Refuse, "", "unknown option '--fly\\nhigh'"},
        ParseCase{{"level\r\n2"}, Refuse, "", "unexpected argument 'level\\r\\n2'"},
        ParseCase{{"\t\x1b[2J\x7f"}, Refuse, "", "unexpected argument '\\t\\x1b[2J\\x7f'"},
        ParseCase{{"--bots", "3\n"},
                  Refuse,
                  "",
                  "--bots needs a number of computer players from 1 to 7, not '3\\n'"}));

// The refused rows leave the three settings empty, because these are compared only when the
// arguments are accepted.
struct WindowCase
{
    std::vector<std::string> arguments;
    // [Window] ScreenWidth, ScreenHeight and Fullscreen for this run, from settings that
    // say 1280, 720 and 1; or why the arguments are refused.
    std::string width;
    std::string height;
    std::string mode;
    std::string problem;
};

std::ostream& operator<<(std::ostream& out, const WindowCase& c)
{
    return PrintCommand(out, c.arguments);
}

class CommandLineWindow : public ::testing::TestWithParam<WindowCase>
{
};

TEST_P(CommandLineWindow, ReplacesTheSettingsForThisRun)
{
    const WindowCase& c = GetParam();
    const CommandLine command = CommandLine::Parse(c.arguments);
    // The expected action is not a column of its own: an empty problem means Play, any other text
    // means Refuse.
    EXPECT_EQ(command.action, c.problem.empty() ? Play : Refuse);
    EXPECT_EQ(command.problem, c.problem);
    if (c.problem.empty())
    {
        IniSection window;
        window.Value("ScreenWidth") = "1280";
        window.Value("ScreenHeight") = "720";
        // Starts as full screen, so that a size given alone, which asks for a plain window,
        // visibly changes it to 0.
        window.Value("Fullscreen") = "1";
        // Only what the arguments ask for is replaced. With "--borderless" alone the size stays
        // 1280 x 720 and just the mode becomes 2.
        command.window.ApplyTo(window);
        EXPECT_EQ(window.Value("ScreenWidth"), c.width);
        EXPECT_EQ(window.Value("ScreenHeight"), c.height);
        EXPECT_EQ(window.Value("Fullscreen"), c.mode);
        // ApplyTo must write to the keys that are there already; a key under another name would
        // raise the count.
        EXPECT_EQ(window.size(), 3u);
    }
}

// A size alone means a window, mode 0, but a mode that is named wins over that, whether it stands
// before or after the size. Numbers are stored without their leading zeros, so "0800x0600" becomes
// 800 and 600. The limits 1 and 16384 are both allowed.
INSTANTIATE_TEST_SUITE_P(
    Given, CommandLineWindow,
    ::testing::Values(WindowCase{{}, "1280", "720", "1", ""},
                      WindowCase{{"--data", "x"}, "1280", "720", "1", ""},
                      WindowCase{{"--window", "800x600"}, "800", "600", "0", ""},
                      WindowCase{{"--window=800x600"}, "800", "600", "0", ""},
                      WindowCase{{"--window", "800X600"}, "800", "600", "0", ""},
                      WindowCase{{"--window", "0800x0600"}, "800", "600", "0", ""},
                      WindowCase{{"--window", "1x1"}, "1", "1", "0", ""},
                      WindowCase{{"--window", "16384x16384"}, "16384", "16384", "0", ""},
                      WindowCase{{"--fullscreen"}, "1280", "720", "1", ""},
                      WindowCase{{"--borderless"}, "1280", "720", "2", ""},
                      WindowCase{{"--window", "800x600", "--fullscreen"}, "800", "600", "1", ""},
                      WindowCase{{"--borderless", "--window", "640x480"}, "640", "480", "2", ""}));

// The common beginning of the message; each row adds the value as it was given, in quotes.
const std::string BadSize = "--window needs a size such as 1280x720 (width x height, 1 to 16384 "
                            "pixels each), not ";

// Signs, spaces, exponents and a third number are refused, as is 16385, one past the limit. The
// huge numbers would not fit in 32 or 64 bits and must be refused, not wrapped: 4294967296 would
// become 0. An argument starting with two dashes is not taken as the size, so "--window
// --fullscreen" lacks its value. The two modes exclude each other even with other options between
// them.
INSTANTIATE_TEST_SUITE_P(
    Refused, CommandLineWindow,
    ::testing::Values(
        WindowCase{{"--window", "0x0"}, "", "", "", BadSize + "'0x0'"},
        WindowCase{{"--window", "0x600"}, "", "", "", BadSize + "'0x600'"},
        WindowCase{{"--window", "800x0"}, "", "", "", BadSize + "'800x0'"},
        WindowCase{{"--window", "12x"}, "", "", "", BadSize + "'12x'"},
        WindowCase{{"--window", "x12"}, "", "", "", BadSize + "'x12'"},
        WindowCase{{"--window", "800"}, "", "", "", BadSize + "'800'"},
        WindowCase{{"--window", "-5x7"}, "", "", "", BadSize + "'-5x7'"},
        WindowCase{{"--window", "5x-7"}, "", "", "", BadSize + "'5x-7'"},
        WindowCase{{"--window", "+800x600"}, "", "", "", BadSize + "'+800x600'"},
        WindowCase{{"--window", "800x600x2"}, "", "", "", BadSize + "'800x600x2'"},
        WindowCase{{"--window", "800 x 600"}, "", "", "", BadSize + "'800 x 600'"},
        WindowCase{{"--window", "1e3x600"}, "", "", "", BadSize + "'1e3x600'"},
        WindowCase{{"--window", "16385x600"}, "", "", "", BadSize + "'16385x600'"},
        WindowCase{{"--window", "800x99999999999999999999"},
                   "",
                   "",
                   "",
                   BadSize + "'800x99999999999999999999'"},
        WindowCase{{"--window", "4294967296x600"}, "", "", "", BadSize + "'4294967296x600'"},
        WindowCase{{"--window", "800x\n600"}, "", "", "", BadSize + "'800x\\n600'"},
        WindowCase{{"--window", ""}, "", "", "", BadSize + "''"},
        WindowCase{{"--window="}, "", "", "", BadSize + "''"},
        WindowCase{{"--window"}, "", "", "", "--window needs a value: WxH"},
        WindowCase{{"--window", "--fullscreen"}, "", "", "", "--window needs a value: WxH"},
        WindowCase{
            {"--window", "800x600", "--window", "640x480"}, "", "", "", "--window is given twice"},
        WindowCase{{"--fullscreen", "--borderless"},
                   "",
                   "",
                   "",
                   "--fullscreen and --borderless cannot go together"},
        WindowCase{{"--borderless", "--window", "800x600", "--fullscreen"},
                   "",
                   "",
                   "",
                   "--fullscreen and --borderless cannot go together"},
        WindowCase{{"--fullscreen=1"}, "", "", "", "--fullscreen takes no value"}));

struct BotsCase
{
    std::vector<std::string> arguments;
    // 0 stands for no computer players asked for, and it also remains when the value is refused.
    int bots;
    std::string problem;
};

std::ostream& operator<<(std::ostream& out, const BotsCase& c)
{
    return PrintCommand(out, c.arguments);
}

class CommandLineBots : public ::testing::TestWithParam<BotsCase>
{
};

TEST_P(CommandLineBots, StartsWithThatManyComputerPlayersOrRefuses)
{
    const BotsCase& c = GetParam();
    const CommandLine command = CommandLine::Parse(c.arguments);
    EXPECT_EQ(command.action, c.problem.empty() ? Play : Refuse);
    // Compared for refusals as well: in "--bots 2 --bots 3" the second is refused and the first
    // value, 2, is kept.
    EXPECT_EQ(command.bots, c.bots);
    EXPECT_EQ(command.problem, c.problem);
}

const std::string BadBots = "--bots needs a number of computer players from 1 to 7, not ";

// Both ends of the range are tried together with their neighbours outside it, 0 and 8. "07" is
// read as a decimal 7. "-1" is taken as the value and refused for its range, not treated as a
// missing value.
INSTANTIATE_TEST_SUITE_P(
    Bots, CommandLineBots,
    ::testing::Values(BotsCase{{}, 0, ""}, BotsCase{{"--bots", "3"}, 3, ""},
                      BotsCase{{"--bots=1"}, 1, ""}, BotsCase{{"--bots", "07"}, 7, ""},
                      BotsCase{{"--bots", "0"}, 0, BadBots + "'0'"},
                      BotsCase{{"--bots", "8"}, 0, BadBots + "'8'"},
                      BotsCase{{"--bots", "-1"}, 0, BadBots + "'-1'"},
                      BotsCase{{"--bots", "two"}, 0, BadBots + "'two'"},
                      BotsCase{{"--bots", "99999999999"}, 0, BadBots + "'99999999999'"},
                      BotsCase{{"--bots="}, 0, BadBots + "''"},
                      BotsCase{{"--bots"}, 0, "--bots needs a value: N"},
                      BotsCase{{"--bots", "2", "--bots", "3"}, 2, "--bots is given twice"}));

struct FirstToCase
{
    std::vector<std::string> arguments;
    // Optional because 0 is a real choice, a series without a limit. Only nullopt means that the
    // option was not given or its value was refused.
    std::optional<int> firstTo;
    std::string problem;
};

class CommandLineFirstTo : public ::testing::TestWithParam<FirstToCase>
{
};

TEST_P(CommandLineFirstTo, SetsTheWinsOfASeriesForThisRunOrRefuses)
{
    const FirstToCase& c = GetParam();
    const CommandLine command = CommandLine::Parse(c.arguments);
    EXPECT_EQ(command.action, c.problem.empty() ? Play : Refuse);
    EXPECT_EQ(command.firstTo, c.firstTo);
    EXPECT_EQ(command.problem, c.problem);
}

const std::string BadFirstTo = "--first-to needs a number of wins from 0 (no limit) to 99, not ";

// "0" and "00" are accepted here, unlike with --bots. The whole text must be a number, so "2.5" is
// refused and not cut to 2. A repeated option keeps the first value, 3.
INSTANTIATE_TEST_SUITE_P(
    FirstTo, CommandLineFirstTo,
    ::testing::Values(
        FirstToCase{{}, std::nullopt, ""}, FirstToCase{{"--first-to", "5"}, 5, ""},
        FirstToCase{{"--first-to=1"}, 1, ""}, FirstToCase{{"--first-to", "99"}, 99, ""},
        FirstToCase{{"--first-to", "0"}, 0, ""}, FirstToCase{{"--first-to", "00"}, 0, ""},
        FirstToCase{{"--first-to", "100"}, std::nullopt, BadFirstTo + "'100'"},
        FirstToCase{{"--first-to", "-3"}, std::nullopt, BadFirstTo + "'-3'"},
        FirstToCase{{"--first-to=-3"}, std::nullopt, BadFirstTo + "'-3'"},
        FirstToCase{{"--first-to", "five"}, std::nullopt, BadFirstTo + "'five'"},
        FirstToCase{{"--first-to", "2.5"}, std::nullopt, BadFirstTo + "'2.5'"},
        FirstToCase{{"--first-to="}, std::nullopt, BadFirstTo + "''"},
        FirstToCase{{"--first-to"}, std::nullopt, "--first-to needs a value: N"},
        FirstToCase{{"--first-to", "3", "--first-to", "4"}, 3, "--first-to is given twice"}));

struct ReplayCase
{
    std::vector<std::string> arguments;
    // Empty when no replay is asked for. After a repeated option it holds the first name.
    std::string replayFile;
    std::string problem;
};

std::ostream& operator<<(std::ostream& out, const ReplayCase& c)
{
    return PrintCommand(out, c.arguments);
}

class CommandLineReplay : public ::testing::TestWithParam<ReplayCase>
{
};

TEST_P(CommandLineReplay, NamesTheReplayToWatchOrRefuses)
{
    const ReplayCase& c = GetParam();
    const CommandLine command = CommandLine::Parse(c.arguments);
    EXPECT_EQ(command.action, c.problem.empty() ? Play : Refuse);
    EXPECT_EQ(command.replayFile, c.replayFile);
    EXPECT_EQ(command.problem, c.problem);
}

// No replay files are written for these rows, so the parser must accept a name without opening the
// file. An empty name is refused, because it could not be told from having asked for none.
INSTANTIATE_TEST_SUITE_P(
    Replay, CommandLineReplay,
    ::testing::Values(ReplayCase{{}, "", ""},
                      ReplayCase{{"--replay", "last.tfreplay"}, "last.tfreplay", ""},
                      ReplayCase{{"--replay=/tmp/a match"}, "/tmp/a match", ""},
                      ReplayCase{{"--window", "800x600", "--replay", "m"}, "m", ""},
                      ReplayCase{{"--replay"}, "", "--replay needs a value: FILE"},
                      ReplayCase{{"--replay="}, "", "--replay needs the name of a replay file"},
                      ReplayCase{
                          {"--replay", "a", "--replay", "b"}, "a", "--replay is given twice"}));

struct PhonesCase
{
    std::vector<std::string> arguments;
    // Can be true in a refused result, when the option was read before the mistake was met. A
    // caller has to look at the action first.
    bool phones;
    std::string problem;
};

std::ostream& operator<<(std::ostream& out, const PhonesCase& c)
{
    return PrintCommand(out, c.arguments);
}

class CommandLinePhones : public ::testing::TestWithParam<PhonesCase>
{
};

TEST_P(CommandLinePhones, OpensThePhoneRoomForThisRunOrRefuses)
{
    const PhonesCase& c = GetParam();
    const CommandLine command = CommandLine::Parse(c.arguments);
    EXPECT_EQ(command.action, c.problem.empty() ? Play : Refuse);
    EXPECT_EQ(command.phones, c.phones);
    EXPECT_EQ(command.problem, c.problem);
}

// The option is a plain switch: "=" is refused with or without something behind it, and a number
// after it is an unexpected argument. The last two rows show that neither a shortened name nor
// another case is accepted.
INSTANTIATE_TEST_SUITE_P(
    Phones, CommandLinePhones,
    ::testing::Values(PhonesCase{{}, false, ""}, PhonesCase{{"--phones"}, true, ""},
                      PhonesCase{{"--bots", "2", "--phones", "--window", "800x600"}, true, ""},
                      PhonesCase{{"--phones", "--replay", "m"}, true, ""},
                      PhonesCase{{"--phones=1"}, false, "--phones takes no value"},
                      PhonesCase{{"--phones="}, false, "--phones takes no value"},
                      PhonesCase{{"--phones", "--phones"}, true, "--phones is given twice"},
                      PhonesCase{{"--phones", "7777"}, true, "unexpected argument '7777'"},
                      PhonesCase{{"--phone"}, false, "unknown option '--phone'"},
                      PhonesCase{{"--PHONES"}, false, "unknown option '--PHONES'"}));

// The lines of the text that begin with `start`.
int LinesStartingWith(const std::string& text, const std::string& start)
{
    int count = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
    {
        // With 0 as its position, rfind can match only at the very start of the line. The
        // comparison adds 1 when it does and 0 otherwise.
        count += line.rfind(start, 0) == 0;
    }
    return count;
}

TEST(CommandLine, HelpNamesEveryOptionOnALineOfItsOwn)
{
    std::ostringstream out;
    std::ostringstream errors;
    // Help that was asked for is a success: it goes to the normal stream, the error stream stays
    // empty, and the code is 0.
    EXPECT_EQ(CommandLine::Parse({"--help"}).Answer(out, errors), 0);
    EXPECT_EQ(errors.str(), "");
    EXPECT_EQ(out.str(), CommandLine::Usage());
    EXPECT_EQ(LinesStartingWith(out.str(), "Usage: tinkerfell "), 1) << out.str();
    // The blank after each name keeps a longer option with the same beginning from being counted.
    // Two blanks are put in front below, as the help text indents its options.
    for (const char* option :
         {"--window WxH ", "--fullscreen ", "--borderless ", "--data DIR ", "--bots N ",
          "--first-to N ", "--phones ", "--list-devices ", "--help ", "--version "})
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
    // regex_match has to cover the whole output, so it must be one line such as "tinkerfell 1.2.3"
    // with its line break and nothing more.
    EXPECT_TRUE(std::regex_match(out.str(), std::regex("tinkerfell [0-9]+\\.[0-9]+\\.[0-9]+\n")))
        << out.str();
}

TEST(CommandLine, ARefusedRunSaysWhyOnTheErrorStreamAndEndsWithTheUsageError)
{
    std::ostringstream out;
    std::ostringstream errors;
    const int code = CommandLine::Parse({"--fly"}).Answer(out, errors);
    // 2 sets a mistake in the arguments apart from the 0 of help and version, so a script can tell
    // them from each other.
    EXPECT_EQ(code, 2);
    EXPECT_EQ(out.str(), "");
    // The problem found by Parse is put between the program's name and a hint to the help. The
    // normal stream stays empty, so whatever reads it gets no error text.
    EXPECT_EQ(errors.str(), "tinkerfell: unknown option '--fly'\nTry 'tinkerfell --help'.\n");
}
} // namespace
