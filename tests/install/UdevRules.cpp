/*
 * Turns the text of a udev rules file into a list of rules and works out which tags they give a
 * device. The constructor hands the text line by line to ReadLine, which splits a line into pairs
 * and lets Add sort each into the rule's matches or its tags. The first pair that cannot be read
 * fills problem and ends the reading, so Problem has to be empty before TagsFor speaks for the
 * whole file.
 */
#include "install/UdevRules.h"

#include <fnmatch.h>
#include <regex>
#include <sstream>

namespace
{
const std::string EnvPrefix = "ENV{";

bool IsEnvKey(const std::string& key)
{
    // The + 1 asks for a name between the braces: "ENV{}" has 5 characters, not more than 4 + 1,
    // and is refused.
    return key.rfind(EnvPrefix, 0) == 0 && key.size() > EnvPrefix.size() + 1 && key.back() == '}';
}

std::string EnvName(const std::string& key)
{
    // Needs a key that IsEnvKey accepts. ENV{ID_A} has 9 characters, so 9 - 4 - 1 = 4 are taken
    // from position 4: ID_A.
    return key.substr(EnvPrefix.size(), key.size() - EnvPrefix.size() - 1);
}
} // namespace

UdevRules::UdevRules(const std::string& text)
{
    std::istringstream lines(text);
    std::string line;
    while (problem.empty() && std::getline(lines, line))
    {
        ReadLine(line);
    }
}

void UdevRules::ReadLine(const std::string& line)
{
    const auto first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#')
    {
        return;
    }
    // KEY op "value", the pairs separated by commas.
    static const std::regex Pair(
        R"(\s*([A-Z_]+(\{[^}]*\})?)\s*(==|!=|\+=|-=|:=|=)\s*\"([^\"]*)\"\s*(,|$))");
    Rule rule;
    std::smatch pair;
    auto from = line.cbegin();
    while (problem.empty() && from != line.cend())
    {
        // match_continuous ties the match to from; a plain search would skip over unreadable text
        // to the next good pair.
        if (!std::regex_search(from, line.cend(), pair, Pair,
                               std::regex_constants::match_continuous))
        {
            problem = "cannot read: " + std::string(from, line.cend());
            return;
        }
        Add(rule, pair[1], pair[3], pair[4]);
        from = pair[0].second;
    }
    rules.push_back(rule);
}

void UdevRules::Add(Rule& rule, const std::string& key, const std::string& op,
                    const std::string& value)
{
    const std::string pair = key + op + "\"" + value + "\"";
    if (op == "==" && (key == "SUBSYSTEM" || key == "KERNEL" || IsEnvKey(key)))
    {
        // udev reads "|" as "or"; shell patterns do not.
        if (value.find('|') != std::string::npos)
        {
            problem = "alternatives in " + pair;
            return;
        }
        rule.matches.push_back({key, value});
    }
    else if (op == "+=" && key == "TAG")
    {
        rule.tags.push_back(value);
    }
    else
    {
        problem = "unknown key or operator in " + pair;
    }
}

bool UdevRules::Matches(const Match& match, const UdevDevice& device)
{
    std::string value;
    if (match.key == "SUBSYSTEM")
    {
        value = device.subsystem;
    }
    else if (match.key == "KERNEL")
    {
        value = device.kernel;
    }
    else
    {
        // A property the device does not have compares as empty.
        const auto property = device.properties.find(EnvName(match.key));
        value = property == device.properties.end() ? "" : property->second;
    }
    return fnmatch(match.pattern.c_str(), value.c_str(), 0) == 0;
}

std::set<std::string> UdevRules::TagsFor(const UdevDevice& device) const
{
    std::set<std::string> tags;
    for (const Rule& rule : rules)
    {
        // A rule without matches leaves this true and gives its tags to every device.
        bool all = true;
        for (const Match& match : rule.matches)
        {
            all = all && Matches(match, device);
        }
        if (all)
        {
            tags.insert(rule.tags.begin(), rule.tags.end());
        }
    }
    return tags;
}
