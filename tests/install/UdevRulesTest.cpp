// The mice rule's reader, and the installed rule read by it: mice only.
#include "install/UdevRules.h"

#include "install/InstalledTree.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace
{
const std::set<std::string> Granted = {"uaccess"};
const std::set<std::string> Nothing = {};

// One row of the table: a device and the whole set of tags the installed rule must give it, no
// more and no fewer.
struct Device
{
    const char* what;
    UdevDevice device;
    std::set<std::string> tags;
};

// GoogleTest finds this by the argument's type and prints a row by its description; without it a
// failing row would show as raw bytes.
std::ostream& operator<<(std::ostream& out, const Device& c)
{
    return out << c.what;
}

// Devices with the properties udev's input_id gives them before the seat rules run.
const Device Devices[] = {
    {"a USB mouse's event device",
     {"input", "event5", {{"ID_INPUT", "1"}, {"ID_INPUT_MOUSE", "1"}}},
     Granted},
    {"a mouse with a two-digit event number",
     {"input", "event17", {{"ID_INPUT", "1"}, {"ID_INPUT_MOUSE", "1"}}},
     Granted},
    // Many gaming mice report keys on the mouse's own node; the rule opens it, keys and all.
    {"a gaming mouse with keys on the same device",
     {"input",
      "event9",
      {{"ID_INPUT", "1"},
       {"ID_INPUT_MOUSE", "1"},
       {"ID_INPUT_KEY", "1"},
       {"ID_INPUT_KEYBOARD", "1"}}},
     Granted},
    {"a laptop's pointing stick",
     {"input",
      "event14",
      {{"ID_INPUT", "1"}, {"ID_INPUT_MOUSE", "1"}, {"ID_INPUT_POINTINGSTICK", "1"}}},
     Granted},
    // The game reads event devices only; the old mouse interface stays closed.
    {"the same mouse's mouseN device",
     {"input", "mouse2", {{"ID_INPUT", "1"}, {"ID_INPUT_MOUSE", "1"}}},
     Nothing},
    {"the mouse's input device above its nodes",
     {"input", "input12", {{"ID_INPUT", "1"}, {"ID_INPUT_MOUSE", "1"}}},
     Nothing},
    {"a keyboard",
     {"input", "event3", {{"ID_INPUT", "1"}, {"ID_INPUT_KEY", "1"}, {"ID_INPUT_KEYBOARD", "1"}}},
     Nothing},
    // A touchpad reports where the finger is, not relative motion: not a mouse to the game.
    {"a touchpad", {"input", "event7", {{"ID_INPUT", "1"}, {"ID_INPUT_TOUCHPAD", "1"}}}, Nothing},
    {"a joystick", {"input", "event20", {{"ID_INPUT", "1"}, {"ID_INPUT_JOYSTICK", "1"}}}, Nothing},
    {"a drawing tablet",
     {"input", "event21", {{"ID_INPUT", "1"}, {"ID_INPUT_TABLET", "1"}}},
     Nothing},
    {"a mouse's raw HID device", {"hidraw", "hidraw3", {{"ID_INPUT_MOUSE", "1"}}}, Nothing},
    {"a sound card", {"sound", "event1", {{"ID_INPUT_MOUSE", "1"}}}, Nothing},
};

class InstalledMiceRule : public ::testing::TestWithParam<Device>
{
};

TEST_P(InstalledMiceRule, TagsMouseEventDevicesOnly)
{
    std::ifstream file(InstalledTree::Prefix() / InstalledTree::MiceRule);
    // A file that did not open would read as empty text, which has no problem and gives no tags,
    // so the rows expecting Nothing would pass without a rule.
    ASSERT_TRUE(file) << "the mice rule is not installed";
    std::ostringstream text;
    text << file.rdbuf();
    const UdevRules rules(text.str());
    // Comes before the tags are compared: reading stops at the first problem, so after one they
    // could stem from part of the file.
    ASSERT_EQ(rules.Problem(), "");
    EXPECT_EQ(rules.TagsFor(GetParam().device), GetParam().tags) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Devices, InstalledMiceRule, ::testing::ValuesIn(Devices));

TEST(InstalledMiceRuleName, SortsBeforeTheSeatRuleThatActsOnTheTag)
{
    const std::string name = InstalledTree::MiceRule.filename().string();
    // udev runs rules files in the order of their names, so the tag must be set by a file that
    // sorts earlier. The comparison goes character by character: "72-" comes before "73-", "99-"
    // after it.
    EXPECT_LT(name, "73-seat-late.rules");
    EXPECT_TRUE(
        std::filesystem::is_regular_file(InstalledTree::Prefix() / InstalledTree::MiceRule));
}

struct NotUnderstood
{
    const char* what;
    const char* rule;
};

std::ostream& operator<<(std::ostream& out, const NotUnderstood& c)
{
    return out << c.what;
}

class UdevRulesReader : public ::testing::TestWithParam<NotUnderstood>
{
};

TEST_P(UdevRulesReader, RefusesWhatItCannotEvaluate)
{
    // The comment line is skipped without a problem, so the one expected here can only come from
    // the rule.
    const UdevRules rules(std::string("# a comment\n") + GetParam().rule + "\n");
    EXPECT_NE(rules.Problem(), "") << GetParam().what;
}

// The first seven rows read as pairs and are refused by Add for their key, operator or "|". The
// last two fail in ReadLine's pattern: one has no quotes, the other leaves a backslash after the
// comma.
INSTANTIATE_TEST_SUITE_P(
    Rules, UdevRulesReader,
    ::testing::Values(NotUnderstood{"a parent's attribute",
                                    R"(SUBSYSTEM=="input", ATTRS{name}=="x", TAG+="uaccess")"},
                      NotUnderstood{"an inequality",
                                    R"(SUBSYSTEM=="input", KERNEL!="event*", TAG+="uaccess")"},
                      NotUnderstood{"a permission", R"(SUBSYSTEM=="input", MODE="0666")"},
                      NotUnderstood{"a group", R"(SUBSYSTEM=="input", GROUP="users")"},
                      NotUnderstood{"a program", R"(SUBSYSTEM=="input", RUN+="/bin/true")"},
                      NotUnderstood{"tags replaced", R"(SUBSYSTEM=="input", TAG="uaccess")"},
                      NotUnderstood{"alternatives", R"(KERNEL=="event*|mouse*", TAG+="uaccess")"},
                      NotUnderstood{"an unquoted value", R"(SUBSYSTEM==input, TAG+="uaccess")"},
                      NotUnderstood{"a continued line", "SUBSYSTEM==\"input\", \\"}));

TEST(UdevRulesReader, MatchesShellPatternsAndEveryKeyOfARule)
{
    const UdevRules rules(R"(KERNEL=="event?", ENV{ID_A}=="1", TAG+="one"
KERNEL=="event[0-9]*", TAG+="two"
ENV{ID_B}=="", TAG+="unset")");
    ASSERT_EQ(rules.Problem(), "");
    // The "?" takes the one character 5 and ID_A is 1, so the first rule holds. ID_B is absent and
    // compares as empty, so the third holds too.
    EXPECT_EQ(rules.TagsFor({"input", "event5", {{"ID_A", "1"}}}),
              (std::set<std::string>{"one", "two", "unset"}));
    // The 15 is one character too many for "?", while "[0-9]*" takes the 1 and then whatever
    // follows. ID_B is set, which rules out the third.
    EXPECT_EQ(rules.TagsFor({"input", "event15", {{"ID_A", "1"}, {"ID_B", "1"}}}),
              (std::set<std::string>{"two"}));
    // The name fits "event?", but ID_A is 2, and one match of two is not enough. X is no digit,
    // and ID_B is not empty.
    EXPECT_EQ(rules.TagsFor({"input", "eventX", {{"ID_A", "2"}, {"ID_B", "0"}}}), Nothing);
}
} // namespace
