#include "input/mousekit/EvdevBackend.h"

#include "support/TempFolder.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <linux/input.h>
#include <map>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

static void PrintTo(const MouseEvent& event, std::ostream* out)
{
    *out << "{kind " << static_cast<int>(event.kind) << ", device " << event.device << ", item "
         << event.item << ", value " << event.value << "}";
}

namespace
{
using Records = std::vector<input_event>;
using Events = std::vector<MouseEvent>;

// What real mice, keyboards and touchpads on a 64-bit kernel show in sysfs.
const std::string MouseRel = "1943\n";
const std::string MouseKey = "70000 0 0 0 0\n";
const std::string KeyboardKey =
    "1000000000007 ff9f207ac14057ff febeffdfffefffff fffffffffffffffe\n";
const std::string TouchpadKey = "e520 10000 0 0 0 0\n";

input_event Record(unsigned type, unsigned code, int value)
{
    input_event record{};
    record.type = static_cast<__u16>(type);
    record.code = static_cast<__u16>(code);
    record.value = value;
    return record;
}

input_event Report()
{
    return Record(EV_SYN, SYN_REPORT, 0);
}

MouseEvent Motion(int item, int value, int device = 0)
{
    return {MouseEventKind::RelativeMotion, device, item, value};
}

MouseEvent Button(int item, int value)
{
    return {MouseEventKind::Button, 0, item, value};
}

MouseEvent Scroll(int value)
{
    return {MouseEventKind::Scroll, 0, 0, value};
}

MouseEvent Gone(int device)
{
    return {MouseEventKind::Disconnect, device, 0, 0};
}

std::string Bytes(const Records& records)
{
    return std::string(reinterpret_cast<const char*>(records.data()),
                       records.size() * sizeof(input_event));
}

// Every queued event; bounded so that a Poll that never runs dry fails instead of hanging.
Events Drain(EvdevBackend& backend)
{
    Events events;
    MouseEvent event;
    while (events.size() < 10000 && backend.Poll(event))
    {
        events.push_back(event);
    }
    return events;
}

// The descriptors of this process that are open on `path`.
std::vector<int> DescriptorsOn(const std::filesystem::path& path)
{
    const std::filesystem::path target = std::filesystem::canonical(path);
    std::vector<int> found;
    std::error_code error;
    for (const auto& link : std::filesystem::directory_iterator("/proc/self/fd", error))
    {
        if (std::filesystem::read_symlink(link.path(), error) == target)
        {
            found.push_back(std::stoi(link.path().filename().string()));
        }
    }
    return found;
}

// A fake /sys/class/input and /dev/input whose device nodes are FIFOs fed by the test.
class EvdevTest : public ::testing::Test
{
protected:
    ~EvdevTest() override
    {
        for (const auto& [entry, writer] : writers)
        {
            close(writer);
        }
    }

    std::string Sys() const { return (folder.path / "sys").string(); }
    std::string Dev() const { return (folder.path / "dev").string(); }
    std::filesystem::path Node(const std::string& entry) const
    {
        return folder.path / "dev" / entry;
    }

    void Describe(const std::string& entry, const std::optional<std::string>& name,
                  const std::string& rel, const std::string& key)
    {
        const std::string device = "sys/" + entry + "/device/";
        if (name)
        {
            folder.Write(device + "name", *name);
        }
        folder.Write(device + "capabilities/rel", rel);
        folder.Write(device + "capabilities/key", key);
    }

    // The writer is opened read-write first: a FIFO opened for reading with no writer
    // would read as end of file, which is how the backend sees an unplugged mouse.
    void Plug(const std::string& entry)
    {
        std::filesystem::create_directories(folder.path / "dev");
        ASSERT_EQ(mkfifo(Node(entry).c_str(), 0600), 0);
        const int writer = open(Node(entry).c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(writer, 0);
        writers[entry] = writer;
    }

    void AddMouse(const std::string& entry, const std::string& name = "Mouse\n")
    {
        Describe(entry, name, MouseRel, MouseKey);
        Plug(entry);
    }

    void Send(const std::string& entry, const std::string& bytes)
    {
        ASSERT_EQ(write(writers.at(entry), bytes.data(), bytes.size()),
                  static_cast<ssize_t>(bytes.size()));
    }

    void Unplug(const std::string& entry)
    {
        close(writers.at(entry));
        writers.erase(entry);
    }

    TempFolder folder;
    std::map<std::string, int> writers;
};

struct CapabilityCase
{
    const char* what;
    std::string rel;
    std::string key;
    bool mouse;
};

std::ostream& operator<<(std::ostream& out, const CapabilityCase& c)
{
    return out << c.what;
}

class EvdevCapabilities : public EvdevTest, public ::testing::WithParamInterface<CapabilityCase>
{
};

TEST_P(EvdevCapabilities, OnlyRelativeXYWithALeftButtonIsAMouse)
{
    Describe("event0", "Device\n", GetParam().rel, GetParam().key);
    Plug("event0");
    EvdevBackend backend(Dev(), Sys());
    EXPECT_EQ(backend.Init(), GetParam().mouse ? 1 : 0) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    EvdevDevices, EvdevCapabilities,
    ::testing::Values(
        CapabilityCase{"ordinary mouse", MouseRel, MouseKey, true},
        CapabilityCase{"bare minimum, no newline", "3", "10000 0 0 0 0", true},
        CapabilityCase{"upper-case hex and extra spaces", " 1943 ", "1F0000  0 0\t0 0", true},
        CapabilityCase{"keyboard: keys, no motion", "0\n", KeyboardKey, false},
        CapabilityCase{"touchpad: left button, only absolute axes", "0\n", TouchpadKey, false},
        CapabilityCase{"motion without a left button", MouseRel, "60000 0 0 0 0\n", false},
        CapabilityCase{"horizontal motion only", "1\n", MouseKey, false},
        CapabilityCase{"empty rel file", "", MouseKey, false},
        CapabilityCase{"left button in the least significant word", MouseRel, "0 0 0 0 70000\n",
                       false},
        CapabilityCase{"one word short", MouseRel, "70000 0 0 0\n", false},
        CapabilityCase{"32-bit word layout read as 64-bit words", MouseRel,
                       "70000 0 0 0 0 0 0 0 0\n", false},
        CapabilityCase{"word wider than 64 bits", MouseRel, "10000000000070000 0 0 0 0\n", false},
        CapabilityCase{"not hex", MouseRel, "70000 0 0 zz 0\n", false},
        CapabilityCase{"0x prefix", "0x3\n", MouseKey, false},
        CapabilityCase{"sign", MouseRel, "70000 0 0 -0 0\n", false},
        CapabilityCase{"binary garbage", std::string("\x01\x00\xff\n", 4), MouseKey, false}));

TEST_F(EvdevTest, DiscoversOnlyEventEntriesInNumericOrder)
{
    AddMouse("event10", "Right Mouse\n");
    AddMouse("event2", "Left Mouse\n");
    Describe("event1", "Keyboard\n", "0\n", KeyboardKey);
    Plug("event1");
    Describe("event3", "Touchpad\n", "0\n", TouchpadKey);
    Plug("event3");
    // Not evdev nodes, though they look like mice.
    for (const char* other : {"mouse0", "input4", "event", "event5x", "event-1", "js0"})
    {
        AddMouse(other);
    }

    EvdevBackend backend(Dev(), Sys());
    ASSERT_EQ(backend.Init(), 2);
    EXPECT_EQ(backend.DeviceName(0), "Left Mouse");
    EXPECT_EQ(backend.DeviceName(1), "Right Mouse");

    Send("event10", Bytes({Record(EV_REL, REL_X, 10), Report()}));
    Send("event2", Bytes({Record(EV_REL, REL_X, 2), Report()}));
    std::map<int, Events> perDevice;
    for (const MouseEvent& event : Drain(backend))
    {
        perDevice[event.device].push_back(event);
    }
    EXPECT_EQ(perDevice, (std::map<int, Events>{{0, {Motion(0, 2, 0)}}, {1, {Motion(0, 10, 1)}}}));
}

struct NameCase
{
    const char* what;
    std::optional<std::string> file;
    std::string expected;
};

std::ostream& operator<<(std::ostream& out, const NameCase& c)
{
    return out << c.what;
}

class EvdevNames : public EvdevTest, public ::testing::WithParamInterface<NameCase>
{
};

TEST_P(EvdevNames, ReadsTheKernelName)
{
    Describe("event0", GetParam().file, MouseRel, MouseKey);
    Plug("event0");
    EvdevBackend backend(Dev(), Sys());
    ASSERT_EQ(backend.Init(), 1);
    EXPECT_EQ(backend.DeviceName(0), GetParam().expected);
    EXPECT_EQ(backend.DeviceName(1), MouseBackend::UnnamedDevice);
    EXPECT_EQ(backend.DeviceName(-1), MouseBackend::UnnamedDevice);
}

INSTANTIATE_TEST_SUITE_P(
    EvdevFiles, EvdevNames,
    ::testing::Values(NameCase{"ordinary", "Logitech G305\n", "Logitech G305"},
                      NameCase{"no newline", "Mouse", "Mouse"},
                      NameCase{"missing", std::nullopt, "Unidentified input device"},
                      NameCase{"empty", "", "Unidentified input device"},
                      NameCase{"newline only", "\n", "Unidentified input device"},
                      NameCase{"too long", std::string(300, 'x') + "\n",
                               std::string(EvdevBackend::MaxNameBytes, 'x')}));

struct TranslateCase
{
    const char* what;
    Records records;
    Events expected;
};

std::ostream& operator<<(std::ostream& out, const TranslateCase& c)
{
    return out << c.what;
}

class EvdevTranslate : public EvdevTest, public ::testing::WithParamInterface<TranslateCase>
{
};

TEST_P(EvdevTranslate, TurnsRecordsIntoMouseEvents)
{
    AddMouse("event0");
    EvdevBackend backend(Dev(), Sys());
    ASSERT_EQ(backend.Init(), 1);
    Send("event0", Bytes(GetParam().records));
    EXPECT_EQ(Drain(backend), GetParam().expected) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    EvdevRecords, EvdevTranslate,
    ::testing::Values(
        TranslateCase{"motion, zero motion left out",
                      {Record(EV_REL, REL_X, 5), Record(EV_REL, REL_Y, -3), Report(),
                       Record(EV_REL, REL_X, 0), Record(EV_REL, REL_Y, 7), Report()},
                      {Motion(0, 5), Motion(1, -3), Motion(1, 7)}},
        TranslateCase{"five buttons, repeat ignored",
                      {Record(EV_KEY, BTN_LEFT, 1), Record(EV_KEY, BTN_RIGHT, 1),
                       Record(EV_KEY, BTN_MIDDLE, 1), Record(EV_KEY, BTN_SIDE, 1),
                       Record(EV_KEY, BTN_EXTRA, 1), Record(EV_KEY, BTN_LEFT, 2), Report(),
                       Record(EV_KEY, BTN_EXTRA, 0), Record(EV_KEY, BTN_LEFT, 0), Report()},
                      {Button(0, 1), Button(1, 1), Button(2, 1), Button(3, 1), Button(4, 1),
                       Button(4, 0), Button(0, 0)}},
        TranslateCase{"keys beside the five buttons",
                      {Record(EV_KEY, BTN_MISC, 1), Record(EV_KEY, BTN_FORWARD, 1),
                       Record(EV_KEY, BTN_TOUCH, 1), Record(EV_KEY, KEY_A, 1),
                       Record(EV_KEY, BTN_LEFT, 7), Record(EV_KEY, BTN_LEFT, -1)},
                      {}},
        TranslateCase{"wheel counted once beside high-resolution steps",
                      {Record(EV_REL, REL_WHEEL, 1), Record(EV_REL, REL_WHEEL_HI_RES, 120),
                       Report(), Record(EV_REL, REL_WHEEL_HI_RES, -60), Report(),
                       Record(EV_REL, REL_WHEEL_HI_RES, -60), Record(EV_REL, REL_WHEEL, -1),
                       Record(EV_REL, REL_HWHEEL, 1), Record(EV_REL, REL_HWHEEL_HI_RES, 120),
                       Report()},
                      {Scroll(1), Scroll(-1)}},
        TranslateCase{"SYN_DROPPED discards up to and including SYN_REPORT",
                      {Record(EV_REL, REL_X, 1), Report(), Record(EV_SYN, SYN_DROPPED, 0),
                       Record(EV_REL, REL_X, 2), Record(EV_SYN, SYN_MT_REPORT, 0),
                       Record(EV_KEY, BTN_LEFT, 1), Report(), Record(EV_REL, REL_X, 3), Report()},
                      {Motion(0, 1), Motion(0, 3)}},
        TranslateCase{"other event types and unknown codes",
                      {Record(EV_ABS, ABS_X, 100), Record(EV_MSC, MSC_SCAN, 90001),
                       Record(EV_REL, 0xffff, 4), Record(0xffff, REL_X, 4),
                       Record(EV_SYN, SYN_MT_REPORT, 0), Record(EV_REL, REL_Y, 2)},
                      {Motion(1, 2)}}));

TEST_F(EvdevTest, JoinsRecordsSplitAcrossReads)
{
    AddMouse("event0");
    EvdevBackend backend(Dev(), Sys());
    ASSERT_EQ(backend.Init(), 1);
    const std::string bytes =
        Bytes({Record(EV_REL, REL_X, 7), Record(EV_REL, REL_Y, 9), Record(EV_REL, REL_X, -4)});
    const std::size_t half = sizeof(input_event) / 2;

    Send("event0", bytes.substr(0, half));
    MouseEvent event;
    EXPECT_FALSE(backend.Poll(event));
    Send("event0", bytes.substr(half, sizeof(input_event) + 1));
    EXPECT_EQ(Drain(backend), Events{Motion(0, 7)});
    Send("event0", bytes.substr(half + sizeof(input_event) + 1));
    EXPECT_EQ(Drain(backend), (Events{Motion(1, 9), Motion(0, -4)}));
}

TEST_F(EvdevTest, UnplugReportsOneDisconnectAndThenSilence)
{
    AddMouse("event0");
    AddMouse("event1");
    EvdevBackend backend(Dev(), Sys());
    ASSERT_EQ(backend.Init(), 2);

    const std::string bytes = Bytes({Record(EV_REL, REL_X, 4), Record(EV_REL, REL_X, 5)});
    Send("event0", bytes.substr(0, sizeof(input_event) + 3));
    Unplug("event0");
    EXPECT_EQ(Drain(backend), (Events{Motion(0, 4), Gone(0)}));
    EXPECT_TRUE(DescriptorsOn(Node("event0")).empty());

    // Something writing to the node again must not bring the number back.
    const int again = open(Node("event0").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(again, 0);
    const std::string more = Bytes({Record(EV_REL, REL_Y, 1)});
    ASSERT_EQ(write(again, more.data(), more.size()), static_cast<ssize_t>(more.size()));
    Send("event1", Bytes({Record(EV_REL, REL_Y, 6)}));
    EXPECT_EQ(Drain(backend), Events{Motion(1, 6, 1)});
    Unplug("event1");
    EXPECT_EQ(Drain(backend), Events{Gone(1)});
    EXPECT_EQ(Drain(backend), Events{});
    close(again);
}

TEST_F(EvdevTest, OpensReadOnlyNonBlockingAndReleasesOnQuit)
{
    AddMouse("event0");
    EvdevBackend backend(Dev(), Sys());
    ASSERT_EQ(backend.Init(), 1);
    ASSERT_EQ(backend.Init(), 1);
    const std::vector<int> descriptors = DescriptorsOn(Node("event0"));
    ASSERT_EQ(descriptors.size(), 2u) << "the test's writer and one reader, none left over";
    const int reader = descriptors[0] == writers["event0"] ? descriptors[1] : descriptors[0];
    EXPECT_EQ(fcntl(reader, F_GETFL) & (O_ACCMODE | O_NONBLOCK), O_RDONLY | O_NONBLOCK);
    EXPECT_EQ(fcntl(reader, F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);

    Send("event0", Bytes({Record(EV_REL, REL_X, 1), Record(EV_REL, REL_X, 2)}));
    MouseEvent event;
    ASSERT_TRUE(backend.Poll(event));
    backend.Quit();
    EXPECT_FALSE(backend.Poll(event)) << "events queued before Quit must not survive it";
    EXPECT_EQ(DescriptorsOn(Node("event0")), std::vector<int>{writers["event0"]});
    EXPECT_EQ(backend.DeviceName(0), MouseBackend::UnnamedDevice);
}

TEST_F(EvdevTest, DiagnosisSaysWhyNoMouseWasFound)
{
    EvdevBackend backend(Dev(), Sys());
    ASSERT_EQ(backend.Init(), 0);
    EXPECT_EQ(backend.Diagnosis(), "No mouse device was found under " + Dev() + ".");

    // Found in sysfs, but its node is missing (a container without /dev/input, say).
    Describe("event0", "Mouse\n", MouseRel, MouseKey);
    ASSERT_EQ(backend.Init(), 0);
    EXPECT_THAT(backend.Diagnosis(),
                ::testing::StartsWith("No mouse under " + Dev() + " could be opened"));
    EXPECT_THAT(backend.Diagnosis(), ::testing::HasSubstr(std::strerror(ENOENT)));

    Plug("event0");
    ASSERT_EQ(backend.Init(), 1);
    EXPECT_EQ(backend.Diagnosis(), "");
}

// The player outside the input group: the node exists but its mode denies reading. Root
// reads anything, so when run as root the backend runs in a child that has become
// "nobody"; the kernel then refuses the open with EACCES exactly as it would for them.
TEST_F(EvdevTest, DiagnosisPointsToTheUdevRuleAndTheInputGroupWhenTheMiceAreNotReadable)
{
    Describe("event0", "Mouse\n", MouseRel, MouseKey);
    std::filesystem::create_directories(folder.path / "dev");
    ASSERT_EQ(mkfifo(Node("event0").c_str(), 0), 0);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path))
    {
        if (!entry.is_fifo())
        {
            std::filesystem::permissions(
                entry.path(), std::filesystem::perms(entry.is_directory() ? 0755 : 0644));
        }
    }
    std::filesystem::permissions(folder.path, std::filesystem::perms(0755));
    const passwd* nobody = getpwnam("nobody");
    if (geteuid() == 0 && nobody == nullptr)
    {
        GTEST_SKIP() << "no unprivileged user to run as";
    }

    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        close(channel[0]);
        std::string report = "could not drop root";
        if (geteuid() != 0 || (setgroups(0, nullptr) == 0 && setgid(nobody->pw_gid) == 0 &&
                               setuid(nobody->pw_uid) == 0))
        {
            EvdevBackend backend(Dev(), Sys());
            const int count = backend.Init();
            report = std::to_string(count) + " " + backend.Diagnosis();
        }
        const bool sent =
            write(channel[1], report.data(), report.size()) == static_cast<ssize_t>(report.size());
        _exit(sent ? 0 : 1);
    }
    close(channel[1]);
    std::string report;
    char chunk[256];
    for (ssize_t got; (got = read(channel[0], chunk, sizeof chunk)) > 0;)
    {
        report.append(chunk, static_cast<std::size_t>(got));
    }
    close(channel[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    EXPECT_THAT(report, ::testing::StartsWith("0 No permission to read the mice under " + Dev()));
    EXPECT_THAT(report, ::testing::HasSubstr("70-tinkerfell-mice.rules"));
    EXPECT_THAT(report, ::testing::HasSubstr("input group"));
}
} // namespace
