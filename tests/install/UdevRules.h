#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

// A device as udev sees it while it runs the rules: its subsystem, its kernel name and the
// properties the earlier rules gave it (ID_INPUT_MOUSE and the like).
struct UdevDevice
{
    std::string subsystem;
    std::string kernel;
    std::map<std::string, std::string> properties;
};

// The rules of a udev rules file, read as udev reads the few keys the game's rule uses:
// SUBSYSTEM, KERNEL and ENV{...} compared with == against shell patterns, and TAG+=. Any
// other key, operator or pattern makes the whole file not understood, so that a rule that
// grew something new cannot pass for harmless here.
class UdevRules
{
public:
    explicit UdevRules(const std::string& text);

    // Empty when every rule was understood; otherwise what was not.
    const std::string& Problem() const { return problem; }

    // The tags the rules give the device.
    std::set<std::string> TagsFor(const UdevDevice& device) const;

private:
    struct Match
    {
        std::string key;
        std::string pattern;
    };
    struct Rule
    {
        std::vector<Match> matches;
        std::vector<std::string> tags;
    };

    void ReadLine(const std::string& line);
    void Add(Rule& rule, const std::string& key, const std::string& op, const std::string& value);
    static bool Matches(const Match& match, const UdevDevice& device);

    std::vector<Rule> rules;
    std::string problem;
};
