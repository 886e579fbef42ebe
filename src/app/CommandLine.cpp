/*
 * Turns the program's arguments into a CommandLine and answers the runs that print something
 * instead of playing. Parse walks the arguments, TakeArgument looks each one up in the Options
 * table, and that row's take function checks the value and stores it in the command. Problems
 * travel back as strings, an empty one meaning success, and the first real one ends the parse with
 * the action Refuse. Usage builds its option lines from the same table, so a new row shows up in
 * the parser and in the help together.
 */
#include "app/CommandLine.h"

#include "Core/Printable.h"
#include "bots/BotSettings.h"
#include "match/Scoreboard.h"

#include <algorithm>
#include <iterator>

namespace
{
// One option of the game's command line. A new option is one more row of Options.
struct Option
{
    // Spelled with its leading dashes, because FindOption compares it with the whole name the
    // player typed.
    const char* name;
    // What its value is called in the help; none for an option without a value.
    const char* valueName;
    const char* help;
    // Takes the option into the command line; a problem, or empty when the value fits.
    std::string (*take)(CommandLine& command, const std::string& value);
};

// An argument as a refusal quotes it, on the refusal's one line whatever the player typed.
std::string Quoted(const std::string& argument)
{
    return "'" + Printable(argument) + "'";
}

std::string TakeDataFolder(CommandLine& command, const std::string& value)
{
    // Reached by "--data=" or an empty argument. Stored as it is, an empty folder would read as no
    // folder named at all.
    if (value.empty())
    {
        return "--data needs the name of a folder";
    }
    command.dataFolder = value;
    return "";
}

// A whole number from 1 to `largest`, in plain digits.
bool ReadWhole(const std::string& text, int largest, int& number)
{
    number = 0;
    for (const char digit : text)
    {
        if (digit < '0' || digit > '9')
        {
            return false;
        }
        number = number * 10 + (digit - '0');
        // Checked after every digit, so a long run of digits stops early instead of overflowing:
        // with a largest of 7, "12" becomes 1, then 12, and is refused. The int has to hold
        // largest * 10 + 9.
        if (number > largest)
        {
            return false;
        }
    }
    // An empty text never enters the loop, and "0" leaves the number at 0; both are refused here.
    // Leading zeros pass, so "007" reads as 7.
    return !text.empty() && number > 0;
}

std::string TakeWindowSize(CommandLine& command, const std::string& value)
{
    // The first x splits the value: "1280x720" gives "1280" and "720". A second x lands in the
    // height, where ReadWhole refuses it.
    const std::size_t x = value.find_first_of("xX");
    WindowOverrides::Size size{};
    // The npos test has to come first, since x + 1 would otherwise wrap round to 0 and the whole
    // value would be read as the height.
    if (x == std::string::npos ||
        !ReadWhole(value.substr(0, x), WindowOverrides::LargestSide, size.width) ||
        !ReadWhole(value.substr(x + 1), WindowOverrides::LargestSide, size.height))
    {
        return "--window needs a size such as 1280x720 (width x height, 1 to " +
               std::to_string(WindowOverrides::LargestSide) + " pixels each), not " + Quoted(value);
    }
    command.window.size = size;
    return "";
}

std::string TakeReplay(CommandLine& command, const std::string& value)
{
    if (value.empty())
    {
        return "--replay needs the name of a replay file";
    }
    command.replayFile = value;
    return "";
}

std::string TakeBots(CommandLine& command, const std::string& value)
{
    if (!ReadWhole(value, BotSettings::MostBots, command.bots))
    {
        // ReadWhole writes into command.bots digit by digit, even for a value it ends up refusing,
        // so the leftover is cleared.
        command.bots = 0;
        return "--bots needs a number of computer players from 1 to " +
               std::to_string(BotSettings::MostBots) + ", not " + Quoted(value);
    }
    return "";
}

std::string TakeFirstTo(CommandLine& command, const std::string& value)
{
    int wins = 0;
    // 0 is a choice here (no limit), which ReadWhole refuses.
    const bool noLimit = !value.empty() && value.find_first_not_of('0') == std::string::npos;
    // For "0" or "00" ReadWhole is skipped and wins keeps its 0, which is then stored as a real
    // choice, unlike an empty firstTo.
    if (!noLimit && !ReadWhole(value, Scoreboard::MostWins, wins))
    {
        return "--first-to needs a number of wins from 0 (no limit) to " +
               std::to_string(Scoreboard::MostWins) + ", not " + Quoted(value);
    }
    command.firstTo = wins;
    return "";
}

std::string TakePhones(CommandLine& command, const std::string&)
{
    command.phones = true;
    return "";
}

// Full screen and borderless are two ways to fill the screen: one at a time.
std::string TakeMode(CommandLine& command, int mode)
{
    // TakeArgument has already refused an option given twice, so a mode that is set here came from
    // the other option.
    if (command.window.mode)
    {
        return "--fullscreen and --borderless cannot go together";
    }
    command.window.mode = mode;
    return "";
}

std::string TakeFullScreen(CommandLine& command, const std::string&)
{
    return TakeMode(command, WindowOverrides::FullScreen);
}

std::string TakeBorderless(CommandLine& command, const std::string&)
{
    return TakeMode(command, WindowOverrides::Borderless);
}

// Of the answers that play nothing, the one that says the most wins: the help, then the
// device check, then the version.
int Weight(CommandLine::Action action)
{
    switch (action)
    {
    case CommandLine::Action::ShowHelp:
        return 3;
    case CommandLine::Action::ListDevices:
        return 2;
    case CommandLine::Action::ShowVersion:
        return 1;
    case CommandLine::Action::Play:
    case CommandLine::Action::Refuse:
        break;
    }
    return 0;
}

std::string Ask(CommandLine& command, CommandLine::Action action)
{
    // The order of the arguments does not matter: "--version --help" and "--help --version" both
    // end as ShowHelp. Play weighs 0, so every request replaces it.
    if (Weight(action) > Weight(command.action))
    {
        command.action = action;
    }
    return "";
}

std::string TakeHelp(CommandLine& command, const std::string&)
{
    return Ask(command, CommandLine::Action::ShowHelp);
}

std::string TakeVersion(CommandLine& command, const std::string&)
{
    return Ask(command, CommandLine::Action::ShowVersion);
}

std::string TakeListDevices(CommandLine& command, const std::string&)
{
    return Ask(command, CommandLine::Action::ListDevices);
}

// The order of the rows is the order of the help. A null valueName is what makes TakeArgument
// refuse a value for that option. The range in the text of --bots is written by hand and has to be
// kept in step with BotSettings::MostBots.
const Option Options[] = {
    {"--window", "WxH", "play in a window of W x H pixels", TakeWindowSize},
    {"--fullscreen", nullptr, "play full screen", TakeFullScreen},
    {"--borderless", nullptr, "play in a window without border or title bar", TakeBorderless},
    {"--data", "DIR", "read the game's data (Config/ and Content/) from DIR", TakeDataFolder},
    {"--bots", "N", "start with N computer players joined (1 to 7)", TakeBots},
    {"--first-to", "N", "a series ends when a player has N wins (0: no limit)", TakeFirstTo},
    {"--phones", nullptr, "open the phone room: phones on the local network join as controllers",
     TakePhones},
    {"--replay", "FILE", "play the recorded match FILE in the game's window, then quit",
     TakeReplay},
    {"--list-devices", nullptr,
     "list every mouse and gamepad the game can see, and how to make it work, then quit",
     TakeListDevices},
    {"--help", nullptr, "show this help and quit", TakeHelp},
    {"--version", nullptr, "show the game's version and quit", TakeVersion},
};

std::string Synopsis(const Option& option)
{
    return option.valueName == nullptr ? option.name
                                       : std::string(option.name) + " " + option.valueName;
}

const Option* FindOption(const std::string& name)
{
    // Only the full name matches; a shortened one such as "--win" is unknown.
    const auto option = std::find_if(std::begin(Options), std::end(Options),
                                     [&](const Option& o) { return name == o.name; });
    return option == std::end(Options) ? nullptr : option;
}

bool LooksLikeOption(const std::string& argument)
{
    // Searching backwards from position 0 can only match at the very start. "-h" is therefore no
    // option and is reported as an unexpected argument.
    return argument.rfind("--", 0) == 0;
}

// Reads the argument at `next` and, for an option with a value, the value after it
// (or after its "="); moves `next` past them; a problem, or empty.
std::string TakeArgument(CommandLine& command, const std::vector<std::string>& arguments,
                         std::size_t& next, std::vector<const Option*>& given)
{
    const std::string& argument = arguments[next++];
    const std::size_t equals = argument.find('=');
    // Without an equals sign the position is npos and substr keeps the whole argument; "--bots=3"
    // is cut to "--bots".
    const std::string name = LooksLikeOption(argument) ? argument.substr(0, equals) : argument;
    const Option* option = FindOption(name);
    if (option == nullptr)
    {
        return LooksLikeOption(argument) ? "unknown option " + Quoted(name)
                                         : "unexpected argument " + Quoted(argument);
    }
    // Rows are compared by address, so "--bots 2 --bots=3" counts as the same option twice,
    // however it is written.
    if (std::find(given.begin(), given.end(), option) != given.end())
    {
        return name + " is given twice";
    }
    given.push_back(option);
    // The sign alone counts, so "--help=" is refused even though nothing follows it.
    const bool inlineValue = equals != std::string::npos;
    if (option->valueName == nullptr)
    {
        return inlineValue ? name + " takes no value" : option->take(command, "");
    }
    if (inlineValue)
    {
        // Only the first equals sign splits, so "--data=a=b" names the folder "a=b".
        return option->take(command, argument.substr(equals + 1));
    }
    // An option is never swallowed as a value: "--data --bots 2" says that --data needs one. A
    // value that itself starts with two dashes has to be given after an equals sign.
    if (next == arguments.size() || LooksLikeOption(arguments[next]))
    {
        return name + " needs a value: " + option->valueName;
    }
    return option->take(command, arguments[next++]);
}
} // namespace

CommandLine CommandLine::Parse(const std::vector<std::string>& arguments)
{
    CommandLine command;
    std::vector<const Option*> given;
    // No step in the loop header: TakeArgument moves next on by one or two, and by at least one
    // even when it fails.
    for (std::size_t next = 0; next < arguments.size();)
    {
        const std::string problem = TakeArgument(command, arguments, next, given);
        if (!problem.empty())
        {
            // Replaces whatever action was asked for before, so "--help" followed by an unknown
            // option is refused and shows no help.
            command.action = Action::Refuse;
            command.problem = problem;
            break;
        }
    }
    return command;
}

int CommandLine::Answer(std::ostream& out, std::ostream& errors) const
{
    switch (action)
    {
    case Action::ShowHelp:
        out << Usage();
        return 0;
    case Action::ShowVersion:
        out << "tinkerfell " << TF_VERSION << "\n";
        return 0;
    case Action::Refuse:
        errors << "tinkerfell: " << problem << "\nTry 'tinkerfell --help'.\n";
        return UsageError;
    // Nothing is printed for these two here; the caller tells them apart by the action, not by the
    // 0 returned.
    case Action::Play:
    case Action::ListDevices:
        break;
    }
    return 0;
}

std::string CommandLine::Usage()
{
    // The widest synopsis sets the column where the help texts start, so it has to be known before
    // the first line is built.
    std::size_t width = 0;
    for (const Option& option : Options)
    {
        width = std::max(width, Synopsis(option).size());
    }
    std::string usage = "Usage: tinkerfell [OPTION]...\n"
                        "An arena game for one screen: every mouse steers its own robot.\n\n";
    for (const Option& option : Options)
    {
        const std::string synopsis = Synopsis(option);
        // The subtraction cannot go below zero, as width is the maximum over the same rows. With
        // "--list-devices" the widest at 14, "--bots N" has 8 characters and gets 14 - 8 + 3 = 9
        // spaces.
        usage +=
            "  " + synopsis + std::string(width - synopsis.size() + 3, ' ') + option.help + "\n";
    }
    return usage + "\nWithout --fullscreen or --borderless, --window opens a desktop window.\n"
                   "The options hold for this run only: no settings file is changed.\n";
}
