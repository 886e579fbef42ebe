// Feeds arbitrary arguments to the game's command line (the input's NUL bytes part them):
// whatever they are, a refusal says why on one line, and the error stream gets that line
// and the hint to the help, nothing else.
#include "app/CommandLine.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> arguments;
    for (std::size_t start = 0; !input.empty();)
    {
        const std::size_t cut = input.find('\0', start);
        arguments.push_back(input.substr(start, cut - start));
        if (cut == std::string::npos)
        {
            break;
        }
        start = cut + 1;
    }
    const CommandLine command = CommandLine::Parse(arguments);
    if (command.action != CommandLine::Action::Refuse)
    {
        if (!command.problem.empty())
        {
            std::abort();
        }
        return 0;
    }
    std::ostringstream out;
    std::ostringstream errors;
    const int code = command.Answer(out, errors);
    const std::string said = errors.str();
    const bool oneLine =
        !command.problem.empty() && command.problem.find_first_of("\r\n") == std::string::npos;
    if (code != CommandLine::UsageError || !out.str().empty() || !oneLine ||
        std::count(said.begin(), said.end(), '\n') != 2 ||
        said != "tinkerfell: " + command.problem + "\nTry 'tinkerfell --help'.\n")
    {
        std::abort();
    }
    return 0;
}
