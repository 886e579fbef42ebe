// The evdev backend against a faked machine: umockdev stands in for sysfs, udev's
// database and events, and the device nodes, so these run as any user, in any
// container. Run under umockdev-wrapper, which preloads the library that redirects /sys,
// /dev and udev's socket into the test bed.
#include "input/mousekit/EvdevBackend.h"
#include "support/EvdevRecords.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gmock/gmock.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <iostream>
#include <linux/input.h>
#include <pwd.h>
#include <sstream>
#include <sys/wait.h>
#include <umockdev.h>
#include <unistd.h>
#include <vector>

// The test framework looks for this in the namespace of the event itself, so it stays outside the
// anonymous one; otherwise a failed comparison would print the event's raw bytes.
static void PrintTo(const MouseEvent& event, std::ostream* out)
{
    *out << "{kind " << static_cast<int>(event.kind) << ", device " << event.device << ", item "
         << event.item << ", value " << event.value << "}";
}

namespace
{
using Events = std::vector<MouseEvent>;

// What real mice, keyboards and touchpads on a 64-bit kernel show in sysfs.
const std::string MouseRel = "1943";
// The words are hexadecimal, 64 bits each, with the lowest on the right. The left button is key
// 0x110, or 272 = 4 * 64 + 16, so it is bit 16 of the fifth word from the right, which 70000 has
// set.
const std::string MouseKey = "70000 0 0 0 0";
// Just four words, which reach up to key 255, so the left button at 272 cannot be among them.
const std::string KeyboardKey = "1000000000007 ff9f207ac14057ff febeffdfffefffff fffffffffffffffe";
// The fifth word from the right is 10000, so the left button is there; what rules a touchpad out
// is that it has no relative axes.
const std::string TouchpadKey = "e520 10000 0 0 0 0";

MouseEvent Motion(int device, int item, int value)
{
    return {MouseEventKind::RelativeMotion, device, item, value};
}

MouseEvent Connected(int device)
{
    return {MouseEventKind::Connect, device, 0, 0};
}

MouseEvent Gone(int device)
{
    return {MouseEventKind::Disconnect, device, 0, 0};
}

// The bytes just as a reader of the node gets them, with the record size of the machine the test
// runs on. The length is passed along because the records contain zero bytes, which would end a
// plain C string.
std::string Records(std::initializer_list<input_event> records)
{
    return std::string(reinterpret_cast<const char*>(records.begin()),
                       records.size() * sizeof(input_event));
}

std::string MoveX(int dx)
{
    // The closing SYN_REPORT ends the group of changes, as the kernel does after each report.
    return Records({EvdevRecord(EV_REL, REL_X, dx), EvdevRecord(EV_SYN, SYN_REPORT, 0)});
}

// The defaults describe an ordinary mouse with a node, so a test sets just what it is about.
struct InputDevice
{
    int number = 0;
    // Without a value the name attribute is left out altogether; an empty string gives an
    // attribute with nothing in it.
    std::optional<std::string> name = "Mouse";
    std::string rel = MouseRel;
    std::string key = MouseKey;
    // What the node holds: empty for a stream the test writes, else a file's contents.
    std::string contents;
    // When false, udev still knows the device and its node's path, but nothing exists at that
    // path.
    bool node = true;
};

InputDevice Device(int number, std::optional<std::string> name, std::string rel = MouseRel,
                   std::string key = MouseKey)
{
    InputDevice device;
    device.number = number;
    device.name = std::move(name);
    device.rel = std::move(rel);
    device.key = std::move(key);
    return device;
}

// A fresh fake machine for each test; umockdev removes its folder when it is freed.
class EvdevUdevTest : public ::testing::Test
{
protected:
    EvdevUdevTest() : bed(umockdev_testbed_new()) {}
    ~EvdevUdevTest() override { g_object_unref(bed); }

    // The input device /devices/virtual/input/inputN with its node eventN, as the kernel
    // and udev show a plugged-in mouse, keyboard or touchpad; announced to udev listeners.
    std::string Plug(const InputDevice& device)
    {
        // Builds the description in umockdev's text format: P starts a device, E is a property, A
        // a sysfs attribute and N the device node. The input device carries the name and
        // capabilities, and its event child carries the node, so the backend has to look at the
        // parent to know what it has found.
        const std::string n = std::to_string(device.number);
        const std::string input = "/devices/virtual/input/input" + n;
        std::ostringstream text;
        text << "P: " << input << "\nE: SUBSYSTEM=input\n";
        if (device.name)
        {
            text << "A: name=" << *device.name << "\n";
        }
        // Event nodes have major number 13 and minors from 64 up, so event5 is 13:69.
        text << "A: capabilities/rel=" << device.rel << "\nA: capabilities/key=" << device.key
             << "\n\nP: " << input << "/event" << n << "\nE: SUBSYSTEM=input\n"
             << "E: DEVNAME=/dev/input/event" << n << "\nA: dev=13:" << 64 + device.number << "\n";
        if (device.node)
        {
            text << "N: input/event" << n;
            if (!device.contents.empty())
            {
                // The contents are binary and this format is text, so they are written as hex
                // digits.
                text << "=" << Hex(device.contents);
            }
            text << "\n";
        }
        GError* error = nullptr;
        EXPECT_TRUE(umockdev_testbed_add_from_string(bed, text.str().c_str(), &error))
            << (error != nullptr ? error->message : "");
        // The event child's path in sysfs, which Unplug and the hand-made udev events need to name
        // the device.
        return "/sys" + input + "/event" + n;
    }

    void Unplug(const std::string& node)
    {
        // The event is sent while the device still exists, since umockdev needs it to describe
        // what is leaving. Cutting the path at its last slash then turns input1/event1 into
        // input1, so the parent is removed together with its node.
        umockdev_testbed_uevent(bed, node.c_str(), "remove");
        umockdev_testbed_remove_device(bed, node.substr(0, node.rfind('/')).c_str());
    }

    void Send(int number, const std::string& bytes)
    {
        const std::string node = "/dev/input/event" + std::to_string(number);
        // umockdev's end of the stream: what is written here is what the backend reads from the
        // node. It exists for nodes plugged in without contents, and the check stops the helper
        // when there is none.
        const int master = umockdev_testbed_get_dev_fd(bed, node.c_str());
        ASSERT_GE(master, 0) << node;
        ASSERT_EQ(write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    std::filesystem::path Root() const
    {
        gchar* root = umockdev_testbed_get_root_dir(bed);
        const std::filesystem::path path(root);
        // The caller owns the returned string, so it is copied into the path and then freed.
        g_free(root);
        return path;
    }

    static std::string Hex(const std::string& bytes)
    {
        std::string hex;
        // Room for two digits and the closing zero.
        char digits[3];
        for (const char byte : bytes)
        {
            // A plain char may be signed, and a byte such as 0xFB would then widen to FFFFFFFB;
            // the cast keeps it at the two digits FB.
            std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned char>(byte));
            hex += digits;
        }
        return hex;
    }

    UMockdevTestbed* bed;
};

TEST_F(EvdevUdevTest, FindsOnlyTheMiceInNodeNumberOrder)
{
    // Node 10 is plugged in before node 2, and as text "event10" also sorts before "event2". Left
    // Mouse can be number 0 only if the nodes are ordered by their numeric value.
    Plug(Device(10, "Right Mouse"));
    Plug(Device(2, "Left Mouse"));
    Plug(Device(1, "Keyboard", "0", KeyboardKey));
    Plug(Device(3, "Touchpad", "0", TouchpadKey));

    EvdevBackend backend;
    ASSERT_EQ(backend.Init(), 2);
    EXPECT_EQ(backend.DeviceName(0), "Left Mouse");
    EXPECT_EQ(backend.DeviceName(1), "Right Mouse");
    EXPECT_EQ(backend.DeviceName(2), MouseBackend::UnnamedDevice);
    EXPECT_EQ(backend.Diagnosis(), "");

    Send(10, MoveX(10));
    Send(2, MoveX(2));
    Events events = AwaitEvents(backend, 2);
    // Two separate nodes have data waiting and either may be read first, so the events are put in
    // device order before they are compared.
    std::sort(events.begin(), events.end(),
              [](const MouseEvent& a, const MouseEvent& b) { return a.device < b.device; });
    EXPECT_EQ(events, (Events{Motion(0, 0, 2), Motion(1, 0, 10)}));
}

// The descriptors of this process that are open on `path`.
std::vector<int> DescriptorsOn(const std::filesystem::path& path)
{
    // The links under /proc/self/fd name the file that was finally opened, so links in the given
    // path have to be resolved before the two can match.
    const std::filesystem::path target = std::filesystem::canonical(path);
    std::vector<int> found;
    std::error_code error;
    for (const auto& link : std::filesystem::directory_iterator("/proc/self/fd", error))
    {
        // A descriptor may be closed between listing and reading, the listing's own for one. With
        // an error code the read then gives an empty path, which matches nothing, instead of
        // throwing.
        if (std::filesystem::read_symlink(link.path(), error) == target)
        {
            found.push_back(std::stoi(link.path().filename().string()));
        }
    }
    return found;
}

TEST_F(EvdevUdevTest, OpensReadOnlyNonBlockingAndReleasesOnQuit)
{
    Plug(Device(0, "Mouse"));
    const std::filesystem::path node = Root() / "dev/input/event0";
    // The test bed may hold the node open in this same process, so these descriptors are set apart
    // from the backend's.
    const std::vector<int> before = DescriptorsOn(node);
    EvdevBackend backend;
    ASSERT_EQ(backend.Init(), 1);
    // The second Init has to close what the first one opened; otherwise two readers would be left
    // below.
    ASSERT_EQ(backend.Init(), 1);
    std::vector<int> readers = DescriptorsOn(node);
    readers.erase(std::remove_if(readers.begin(), readers.end(),
                                 [&](int fd)
                                 { return std::count(before.begin(), before.end(), fd) > 0; }),
                  readers.end());
    ASSERT_EQ(readers.size(), 1u) << "one reader, none left over from the first Init";
    // O_RDONLY is 0 on Linux and cannot be tested as a bit, so the whole access mode is masked out
    // and compared.
    EXPECT_EQ(fcntl(readers[0], F_GETFL) & (O_ACCMODE | O_NONBLOCK), O_RDONLY | O_NONBLOCK);
    // With this flag a program that the game starts does not inherit the open mouse.
    EXPECT_EQ(fcntl(readers[0], F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);

    // Two motions are sent and just one is taken, so that Quit has something left to throw away.
    Send(0, MoveX(1) + MoveX(2));
    ASSERT_EQ(AwaitEvents(backend, 1).size(), 1u);
    backend.Quit();
    MouseEvent event;
    EXPECT_FALSE(backend.Poll(event)) << "events queued before Quit must not survive it";
    EXPECT_EQ(DescriptorsOn(node), before);
    EXPECT_EQ(backend.DeviceName(0), MouseBackend::UnnamedDevice);
}

struct CapabilityCase
{
    const char* what;
    std::string rel;
    std::string key;
    bool mouse;
};

// The framework prints a parameter with this operator, so a failing case is named by its
// description.
std::ostream& operator<<(std::ostream& out, const CapabilityCase& c)
{
    return out << c.what;
}

class EvdevCapabilities : public EvdevUdevTest, public ::testing::WithParamInterface<CapabilityCase>
{
};

// A device counts as a mouse when bits 0 and 1 of its relative axes, X and Y, and the left
// button's bit are all set. Each case plugs in a single device, so the count from Init is the
// answer.
TEST_P(EvdevCapabilities, OnlyRelativeXYWithALeftButtonIsAMouse)
{
    Plug(Device(0, "Device", GetParam().rel, GetParam().key));
    EvdevBackend backend;
    EXPECT_EQ(backend.Init(), GetParam().mouse ? 1 : 0) << GetParam().what;
}

// The word's place matters as much as its bits. In "70000 0 0 0" the bit stands for key 3 * 64 +
// 16 = 208, and with nine words for 8 * 64 + 16 = 528, neither of them the left button at 272. One
// bad word spoils the list even when the button's own word is fine, and so do a prefix or a sign,
// which the C number functions would accept.
INSTANTIATE_TEST_SUITE_P(
    EvdevDevices, EvdevCapabilities,
    ::testing::Values(
        CapabilityCase{"ordinary mouse", MouseRel, MouseKey, true},
        CapabilityCase{"bare minimum", "3", "10000 0 0 0 0", true},
        CapabilityCase{"upper-case hex and extra spaces", " 1943 ", "1F0000  0 0\t0 0", true},
        CapabilityCase{"keyboard: keys, no motion", "0", KeyboardKey, false},
        CapabilityCase{"touchpad: left button, only absolute axes", "0", TouchpadKey, false},
        CapabilityCase{"motion without a left button", MouseRel, "60000 0 0 0 0", false},
        CapabilityCase{"horizontal motion only", "1", MouseKey, false},
        CapabilityCase{"empty rel file", "", MouseKey, false},
        CapabilityCase{"left button in the least significant word", MouseRel, "0 0 0 0 70000",
                       false},
        CapabilityCase{"one word short", MouseRel, "70000 0 0 0", false},
        CapabilityCase{"32-bit word layout read as 64-bit words", MouseRel, "70000 0 0 0 0 0 0 0 0",
                       false},
        CapabilityCase{"word wider than 64 bits", MouseRel, "10000000000070000 0 0 0 0", false},
        CapabilityCase{"not hex", MouseRel, "70000 0 0 zz 0", false},
        CapabilityCase{"0x prefix", "0x3", MouseKey, false},
        CapabilityCase{"sign", MouseRel, "70000 0 0 -0 0", false}));

struct NameCase
{
    const char* what;
    std::optional<std::string> name;
    std::string expected;
};

std::ostream& operator<<(std::ostream& out, const NameCase& c)
{
    return out << c.what;
}

class EvdevNames : public EvdevUdevTest, public ::testing::WithParamInterface<NameCase>
{
};

TEST_P(EvdevNames, ReadsTheKernelName)
{
    // An ordinary mouse apart from the name, so it is counted in each case and a bad name never
    // costs the player the mouse.
    InputDevice mouse;
    mouse.name = GetParam().name;
    Plug(mouse);
    EvdevBackend backend;
    ASSERT_EQ(backend.Init(), 1);
    EXPECT_EQ(backend.DeviceName(0), GetParam().expected);
    EXPECT_EQ(backend.DeviceName(-1), MouseBackend::UnnamedDevice);
}

// A missing and an empty name both give the placeholder. A long one is cut instead of refused: of
// 300 letters the first MaxNameBytes remain.
INSTANTIATE_TEST_SUITE_P(EvdevFiles, EvdevNames,
                         ::testing::Values(NameCase{"ordinary", "Logitech G305", "Logitech G305"},
                                           NameCase{"missing", std::nullopt,
                                                    "Unidentified input device"},
                                           NameCase{"empty", "", "Unidentified input device"},
                                           NameCase{"too long", std::string(300, 'x'),
                                                    std::string(EvdevBackend::MaxNameBytes, 'x')}));

TEST_F(EvdevUdevTest, MicePluggedInLaterArriveWithTheNextNumbers)
{
    Plug(Device(4, "First Mouse"));
    EvdevBackend backend;
    ASSERT_EQ(backend.Init(), 1);

    Plug(Device(7, "Friend's Mouse"));
    ASSERT_EQ(AwaitEvents(backend, 1), Events{Connected(1)});
    EXPECT_EQ(backend.DeviceName(1), "Friend's Mouse");
    Send(7, MoveX(-5));
    EXPECT_EQ(AwaitEvents(backend, 1), Events{Motion(1, 0, -5)});

    // A keyboard and a touchpad take no number: the mouse after them is number 2.
    Plug(Device(8, "Keyboard", "0", KeyboardKey));
    Plug(Device(9, "Touchpad", "0", TouchpadKey));
    Plug(Device(5, "Third Mouse"));
    // Node 5 comes after node 7 and still gets the higher number. Node order counts at Init alone;
    // later mice are numbered as they arrive. One event for three devices also shows that the
    // keyboard and the touchpad were passed over in silence.
    EXPECT_EQ(AwaitEvents(backend, 1), Events{Connected(2)});
    EXPECT_EQ(backend.DeviceName(2), "Third Mouse");
}

TEST_F(EvdevUdevTest, AMouseThatDisappearsIsGoneOnceAndItsNumberStaysUsed)
{
    Plug(Device(0, "Staying Mouse"));
    const std::string leaving = Plug(Device(1, "Leaving Mouse"));
    EvdevBackend backend;
    ASSERT_EQ(backend.Init(), 2);

    Unplug(leaving);
    EXPECT_EQ(AwaitEvents(backend, 1), Events{Gone(1)});

    Plug(Device(11, "Returning Mouse"));
    // Two mice were there at Init, so numbers 0 and 1 are used up. The new mouse is number 2,
    // although number 1 has gone.
    EXPECT_EQ(AwaitEvents(backend, 1), Events{Connected(2)}) << "the same node gets a new number";
    EXPECT_EQ(backend.DeviceName(2), "Returning Mouse");
    Send(0, MoveX(3));
    Send(11, MoveX(4));
    // A leftover event for number 1 would take one of the two places here and upset the
    // comparison.
    Events events = AwaitEvents(backend, 2);
    std::sort(events.begin(), events.end(),
              [](const MouseEvent& a, const MouseEvent& b) { return a.device < b.device; });
    EXPECT_EQ(events, (Events{Motion(0, 0, 3), Motion(2, 0, 4)}))
        << "no second Disconnect, and nothing for the old number";
}

// A recorded stream, replayed by umockdev as the node delivers it, in the order and
// with the spacing of the recording.
TEST_F(EvdevUdevTest, ReadsARecordedEventStream)
{
    Plug(Device(3, "Recorded Mouse"));
    const std::filesystem::path recording = Root() / "mouse.events";
    // Each line holds the time in seconds, the type and code in hex and the value in decimal. Type
    // 2 is relative motion with codes 0, 1 and 8 for X, Y and the wheel; type 1 with code 110 is
    // the left button; type 0 ends a report. Three of the eight records are such ends, which
    // leaves the five events expected below.
    std::ofstream(recording) << "E: 0.000000 0002 0000 12\n"
                                "E: 0.000000 0002 0001 -7\n"
                                "E: 0.000000 0000 0000 0\n"
                                "E: 0.001000 0001 0110 1\n"
                                "E: 0.001000 0000 0000 0\n"
                                "E: 0.002000 0002 0008 -1\n"
                                "E: 0.002000 0001 0110 0\n"
                                "E: 0.002000 0000 0000 0\n";
    GError* error = nullptr;
    ASSERT_TRUE(
        umockdev_testbed_load_evemu_events(bed, "/dev/input/event3", recording.c_str(), &error))
        << (error != nullptr ? error->message : "");

    EvdevBackend backend;
    ASSERT_EQ(backend.Init(), 1);
    EXPECT_EQ(AwaitEvents(backend, 5), (Events{Motion(0, 0, 12),
                                               Motion(0, 1, -7),
                                               {MouseEventKind::Button, 0, 0, 1},
                                               {MouseEventKind::Scroll, 0, 0, -1},
                                               {MouseEventKind::Button, 0, 0, 0}}));
}

TEST_F(EvdevUdevTest, DiagnosisSaysWhyNoMouseWasFound)
{
    EvdevBackend backend;
    ASSERT_EQ(backend.Init(), 0);
    EXPECT_EQ(backend.Diagnosis(), "No mouse device was found under /dev/input.");

    // udev knows the mouse, but its node is missing (a container without /dev/input).
    InputDevice nodeless;
    nodeless.node = false;
    Plug(nodeless);
    // The same backend is started again without Quit, so the diagnosis must come from this Init
    // and not from the one before.
    ASSERT_EQ(backend.Init(), 0);
    EXPECT_THAT(backend.Diagnosis(),
                ::testing::StartsWith("No mouse under /dev/input could be opened"));
    // The system's own words for the error are compared, so the test does not depend on how the C
    // library phrases them.
    EXPECT_THAT(backend.Diagnosis(), ::testing::HasSubstr(std::strerror(ENOENT)));
}

TEST_F(EvdevUdevTest, SurveyListsTheMiceAndWhetherTheyCanBeRead)
{
    EXPECT_THAT(EvdevBackend::Survey().note, ::testing::HasSubstr("X11 session"))
        << "no input devices at all";

    Plug(Device(6, "Gaming Mouse"));
    Plug(Device(1, "Keyboard", "0", KeyboardKey));
    InputDevice nodeless = Device(2, "Container Mouse");
    nodeless.node = false;
    Plug(nodeless);

    const DeviceSurvey survey = EvdevBackend::Survey();
    EXPECT_EQ(survey.backend, "evdev");
    EXPECT_EQ(survey.note, "");
    // Has to stop the test when it fails, since the lines below index the list. Node 2 comes
    // before node 6 although it was plugged in later, and the keyboard is not listed.
    ASSERT_EQ(survey.devices.size(), 2u);
    // The name comes from sysfs, so it is known even for a mouse whose node is missing.
    EXPECT_EQ(survey.devices[0].name, "Container Mouse");
    EXPECT_EQ(survey.devices[0].where, "/dev/input/event2");
    EXPECT_FALSE(survey.devices[0].readable);
    EXPECT_THAT(survey.devices[0].fix, ::testing::HasSubstr("/dev/input/event2 is missing"));
    EXPECT_EQ(survey.devices[1].name, "Gaming Mouse");
    EXPECT_EQ(survey.devices[1].where, "/dev/input/event6");
    EXPECT_TRUE(survey.devices[1].readable);
    EXPECT_EQ(survey.devices[1].fix, "");
}

// What the reader saw, as one line for the parent: the backend's count, its diagnosis
// and each surveyed mouse.
std::string ReadAsThePlayer()
{
    // Init has to run before Diagnosis, which explains its result. The parts are joined with bars,
    // as in "0|diagnosis|/dev/input/event0 refused: fix", because text is all that the child
    // process can hand back.
    EvdevBackend backend;
    const int count = backend.Init();
    std::string report = std::to_string(count) + "|" + backend.Diagnosis();
    for (const SurveyedDevice& device : EvdevBackend::Survey().devices)
    {
        report += "|" + device.where + (device.readable ? " readable" : " refused: " + device.fix);
    }
    return report;
}

std::string ReadAll(int fd)
{
    std::string text;
    char chunk[256];
    // Ends at the end of the file or on an error. On a blocking pipe it therefore waits until the
    // last writer has closed; on a non-blocking one it stops as soon as the pipe is empty.
    for (ssize_t got; (got = read(fd, chunk, sizeof chunk)) > 0;)
    {
        text.append(chunk, static_cast<std::size_t>(got));
    }
    return text;
}

// The player outside the input group and without the game's udev rule: a node exists
// but its mode denies reading. Root reads anything, so when run as root the backend runs
// in a child that has become "nobody"; the kernel then refuses the open with EACCES
// exactly as it would for them.
class EvdevPermissionTest : public EvdevUdevTest
{
protected:
    // The test bed stays open to the player, down to umockdev's own sockets and a
    // folder where its udev listener makes its own; only the locked nodes are closed.
    void OpenTheBedTo(const std::vector<std::string>& lockedNodes)
    {
        // Walks what is there now, so it has to be called after the locked mouse is plugged in.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(Root()))
        {
            if (entry.is_directory())
            {
                // Without search permission on each folder the player could not even reach a node,
                // and the refusal would come from the wrong place.
                std::filesystem::permissions(entry.path(), std::filesystem::perms(0755));
            }
            else if (entry.is_socket())
            {
                // Connecting to a socket needs write permission on it.
                std::filesystem::permissions(entry.path(), std::filesystem::perms(0777));
            }
            else if (entry.is_regular_file())
            {
                std::filesystem::permissions(entry.path(), std::filesystem::perms(0644));
            }
        }
        // The walk does not include the root folder itself. Anyone may create files in it, and the
        // sticky bit keeps them from removing those of others.
        std::filesystem::permissions(Root(), std::filesystem::perms(01777));
        // Comes last, because the walk above could otherwise make a locked node readable again.
        for (const std::string& node : lockedNodes)
        {
            std::filesystem::permissions(Root() / node, std::filesystem::perms::none);
        }
    }

    // Runs `play` as the player in a child and returns what it reported. `play` gets the
    // child's end of a pipe that it writes a byte to once it is ready for `then`, the
    // parent's next step; without a `then`, the pipe is not used.
    template <typename Play>
    std::string AsThePlayer(Play play, const std::function<void()>& then = {})
    {
        // Looked up before the fork, so a missing user is reported by the parent; a failure
        // recorded in the child would be lost with it.
        const passwd* nobody = getpwnam("nobody");
        if (geteuid() == 0 && nobody == nullptr)
        {
            ADD_FAILURE() << "no unprivileged user to run as";
            return {};
        }
        int channel[2];
        EXPECT_EQ(pipe(channel), 0);
        int ready[2];
        EXPECT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        EXPECT_GE(child, 0);
        if (child == 0)
        {
            // The child keeps just the writing ends, one for its report and one to say that it is
            // ready.
            close(channel[0]);
            close(ready[0]);
            std::string report = "could not drop root";
            // The order matters: groups and group id go first, because once the user id is given
            // up the process may no longer change them. A test that is not run as root is already
            // such a player and skips this.
            if (geteuid() != 0 || (setgroups(0, nullptr) == 0 && setgid(nobody->pw_gid) == 0 &&
                                   setuid(nobody->pw_uid) == 0))
            {
                report = play(ready[1]);
            }
            const bool sent = write(channel[1], report.data(), report.size()) ==
                              static_cast<ssize_t>(report.size());
            // Leaves without running exit handlers or flushing output buffers copied from the
            // parent, which would otherwise appear twice. The code is 0 only when the whole report
            // went into the pipe.
            _exit(sent ? 0 : 1);
        }
        // As long as the parent holds a writing end, the pipe has no end of file, and reading the
        // report would wait forever.
        close(channel[1]);
        close(ready[1]);
        char go = 0;
        // Waits for the child's byte. If the child ends without sending it, the read returns 0 and
        // the parent skips its step instead of hanging.
        if (then && read(ready[0], &go, 1) == 1)
        {
            then();
        }
        // Read before waiting for the child: a report larger than the pipe would block the child's
        // write while the parent waited for it to exit.
        const std::string report = ReadAll(channel[0]);
        close(channel[0]);
        close(ready[0]);
        int status = 0;
        EXPECT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << report;
        return report;
    }
};

TEST_F(EvdevPermissionTest, AReaderWithoutPermissionIsToldAboutTheUdevRuleAndTheInputGroup)
{
    InputDevice mouse = Device(0, "Locked Mouse");
    mouse.contents = MoveX(1);
    Plug(mouse);
    OpenTheBedTo({"dev/input/event0"});

    const std::string report = AsThePlayer([](int) { return ReadAsThePlayer(); });

    EXPECT_THAT(report, ::testing::StartsWith("0|No permission to read the mice under /dev/input: "
                                              "install the game's udev rule "
                                              "70-tinkerfell-mice.rules"));
    EXPECT_THAT(report, ::testing::HasSubstr("|/dev/input/event0 refused: No permission: install "
                                             "the game's udev rule 70-tinkerfell-mice.rules"));
    EXPECT_THAT(report, ::testing::HasSubstr("add yourself to the input group"));
}

// Plugging in a mouse the player may not read is mentioned once on the game's output,
// with the fix; the next readable mouse still arrives, with the first free number.
TEST_F(EvdevPermissionTest, AMousePluggedInWithoutPermissionIsMentionedOnceWithTheFix)
{
    InputDevice locked = Device(5, "Locked Mouse");
    locked.contents = MoveX(1);
    const std::string lockedNode = Plug(locked);
    OpenTheBedTo({"dev/input/event5"});

    const auto play = [](int ready)
    {
        int output[2];
        // From here on the game's output goes into a pipe of the child's own. It is non-blocking
        // because the child itself keeps the writing end open, so reading has to stop when the
        // pipe is empty and not wait for an end of file.
        if (pipe2(output, O_NONBLOCK) != 0 || dup2(output[1], STDOUT_FILENO) < 0)
        {
            return std::string("no output pipe");
        }
        EvdevBackend backend;
        // Has to finish before the parent is told to go on, so that the mice plugged in afterwards
        // arrive as udev events and not in the first count.
        const int count = backend.Init();
        const char go = 'g';
        if (write(ready, &go, 1) != 1)
        {
            return std::string("parent not told");
        }
        std::string arrivals = std::to_string(count);
        for (const MouseEvent& event : AwaitEvents(backend, 1))
        {
            arrivals += event.kind == MouseEventKind::Connect ? " Connect " : " other ";
            arrivals += std::to_string(event.device) + " " + backend.DeviceName(event.device);
        }
        // The pipe sees the text only once the stream's buffer is written out.
        std::cout.flush();
        return arrivals + "|" + ReadAll(output[0]);
    };
    // The locked mouse is unplugged and plugged in twice; then a mouse the player may read.
    const std::string report =
        AsThePlayer(play,
                    [&]
                    {
                        // Two rounds, since one could not show that the message is not repeated.
                        // Just the events are sent; the device and its closed node stay in place.
                        for (int replug = 0; replug < 2; ++replug)
                        {
                            umockdev_testbed_uevent(bed, lockedNode.c_str(), "remove");
                            umockdev_testbed_uevent(bed, lockedNode.c_str(), "add");
                        }
                        InputDevice open = Device(6, "Open Mouse");
                        open.contents = MoveX(2);
                        Plug(open);
                    });

    // The refused mouse takes no number, so the open one is 0 although it came later, and two
    // replugs have left a single message.
    EXPECT_EQ(report, "0 Connect 0 Open Mouse|The mouse \"Locked Mouse\" at /dev/input/event5 "
                      "cannot be read: install the game's udev rule 70-tinkerfell-mice.rules "
                      "(the game's package does) and replug the mouse, or add yourself to the "
                      "input group (then log in again).\n");
}
} // namespace
