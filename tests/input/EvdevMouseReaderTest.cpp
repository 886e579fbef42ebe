/*
 * Checks how raw evdev input records become mouse events, with a pipe in place of a device node.
 * Small helpers build records and the events expected of them; the fixture writes the records'
 * bytes to the pipe, lets the reader drain it and compares the two lists. The reader owns the
 * pipe's read end and the fixture the write end, so closing the latter plays the unplugging of a
 * mouse. Later tests cover cut records, long backlogs, single disconnects, closed descriptors, and
 * the move of time stamps onto the monotonic clock.
 */
#include "input/mousekit/EvdevMouseReader.h"

#include "support/EvdevRecords.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/input.h>
#include <optional>
#include <time.h>
#include <unistd.h>
#include <vector>

// GoogleTest finds this by argument-dependent lookup, which would not look inside the anonymous
// namespace below. The time is left out of the text, so a failure that concerns stamps has to be
// read from its own check.
static void PrintTo(const MouseEvent& event, std::ostream* out)
{
    *out << "{kind " << static_cast<int>(event.kind) << ", device " << event.device << ", item "
         << event.item << ", value " << event.value << "}";
}

namespace
{
using Records = std::vector<input_event>;
using Events = std::vector<MouseEvent>;

input_event Report()
{
    return EvdevRecord(EV_SYN, SYN_REPORT, 0);
}

// The item is the axis, 0 for X and 1 for Y. The default device is the number the fixture gives
// its reader.
MouseEvent Motion(int item, int value, int device = 3)
{
    return {MouseEventKind::RelativeMotion, device, item, value};
}

// Items 0 to 4 are left, right, middle, side and extra; a value of 1 is a press and 0 a release.
MouseEvent Button(int item, int value)
{
    return {MouseEventKind::Button, 3, item, value};
}

MouseEvent Scroll(int value)
{
    return {MouseEventKind::Scroll, 3, 0, value};
}

MouseEvent Gone(int device = 3)
{
    return {MouseEventKind::Disconnect, device, 0, 0};
}

// Flattened to bytes so that a test can cut the stream anywhere, even inside a record.
std::string Bytes(const Records& records)
{
    return std::string(reinterpret_cast<const char*>(records.data()),
                       records.size() * sizeof(input_event));
}

// fcntl fails on a closed descriptor. The number may be handed out again by a later open, so ask
// before anything else is opened.
bool IsOpen(int fd)
{
    return fcntl(fd, F_GETFD) != -1;
}

// Mouse number 3 read from a pipe the test writes; a pipe, unlike a kernel node, may end
// a read inside a record, and its closed writer reads as an unplugged mouse.
class EvdevReaderTest : public ::testing::Test
{
protected:
    EvdevReaderTest()
    {
        int ends[2] = {-1, -1};
        // Without O_NONBLOCK, reading an emptied pipe whose writer is still open would wait for
        // ever, and the tests that expect no events would hang.
        EXPECT_EQ(pipe2(ends, O_NONBLOCK | O_CLOEXEC), 0);
        readEnd = ends[0];
        writer = ends[1];
        // The reader closes this end itself. The fixture keeps the number only to ask whether it
        // was closed and must not close it too.
        reader = std::make_unique<EvdevMouseReader>(readEnd, 3);
    }
    ~EvdevReaderTest() override { Unplug(); }

    void Send(const std::string& bytes)
    {
        // The bytes must go in with one write. This ASSERT leaves only Send, so the test that
        // called it goes on and fails at its comparison.
        ASSERT_EQ(write(writer, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    void Unplug()
    {
        if (writer >= 0)
        {
            close(writer);
            // Marks the end as closed, since the destructor calls Unplug again and a second close
            // could hit a descriptor opened since.
            writer = -1;
        }
    }

    Events Read()
    {
        Events events;
        // Called once, so whatever a test expects has to come out of a single call, however much
        // is waiting.
        reader->Read(events);
        return events;
    }

    int readEnd = -1;
    int writer = -1;
    std::unique_ptr<EvdevMouseReader> reader;
};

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

// Joins the pipe fixture to the parameter interface, as TestWithParam would bring in a second Test
// base.
class EvdevTranslate : public EvdevReaderTest, public ::testing::WithParamInterface<TranslateCase>
{
};

TEST_P(EvdevTranslate, TurnsRecordsIntoMouseEvents)
{
    Send(Bytes(GetParam().records));
    EXPECT_EQ(Read(), GetParam().expected) << GetParam().what;
}

// High-resolution wheel steps give no events: two of -60 beside one REL_WHEEL of -1 make a single
// Scroll(-1). After SYN_DROPPED the motion of 2 and the left press are lost, SYN_MT_REPORT does
// not end the loss, and motion of 3 after the SYN_REPORT counts again. Two cases end without a
// SYN_REPORT, and the last still expects its motion, so events do not wait for the report to
// close.
INSTANTIATE_TEST_SUITE_P(
    EvdevRecords, EvdevTranslate,
    ::testing::Values(
        TranslateCase{"motion, zero motion left out",
                      {EvdevRecord(EV_REL, REL_X, 5), EvdevRecord(EV_REL, REL_Y, -3), Report(),
                       EvdevRecord(EV_REL, REL_X, 0), EvdevRecord(EV_REL, REL_Y, 7), Report()},
                      {Motion(0, 5), Motion(1, -3), Motion(1, 7)}},
        TranslateCase{"five buttons, repeat ignored",
                      {EvdevRecord(EV_KEY, BTN_LEFT, 1), EvdevRecord(EV_KEY, BTN_RIGHT, 1),
                       EvdevRecord(EV_KEY, BTN_MIDDLE, 1), EvdevRecord(EV_KEY, BTN_SIDE, 1),
                       EvdevRecord(EV_KEY, BTN_EXTRA, 1), EvdevRecord(EV_KEY, BTN_LEFT, 2),
                       Report(), EvdevRecord(EV_KEY, BTN_EXTRA, 0),
                       EvdevRecord(EV_KEY, BTN_LEFT, 0), Report()},
                      {Button(0, 1), Button(1, 1), Button(2, 1), Button(3, 1), Button(4, 1),
                       Button(4, 0), Button(0, 0)}},
        TranslateCase{"keys beside the five buttons",
                      {EvdevRecord(EV_KEY, BTN_MISC, 1), EvdevRecord(EV_KEY, BTN_FORWARD, 1),
                       EvdevRecord(EV_KEY, BTN_TOUCH, 1), EvdevRecord(EV_KEY, KEY_A, 1),
                       EvdevRecord(EV_KEY, BTN_LEFT, 7), EvdevRecord(EV_KEY, BTN_LEFT, -1)},
                      {}},
        TranslateCase{"wheel counted once beside high-resolution steps",
                      {EvdevRecord(EV_REL, REL_WHEEL, 1),
                       EvdevRecord(EV_REL, REL_WHEEL_HI_RES, 120), Report(),
                       EvdevRecord(EV_REL, REL_WHEEL_HI_RES, -60), Report(),
                       EvdevRecord(EV_REL, REL_WHEEL_HI_RES, -60),
                       EvdevRecord(EV_REL, REL_WHEEL, -1), EvdevRecord(EV_REL, REL_HWHEEL, 1),
                       EvdevRecord(EV_REL, REL_HWHEEL_HI_RES, 120), Report()},
                      {Scroll(1), Scroll(-1)}},
        TranslateCase{"SYN_DROPPED discards up to and including SYN_REPORT",
                      {EvdevRecord(EV_REL, REL_X, 1), Report(), EvdevRecord(EV_SYN, SYN_DROPPED, 0),
                       EvdevRecord(EV_REL, REL_X, 2), EvdevRecord(EV_SYN, SYN_MT_REPORT, 0),
                       EvdevRecord(EV_KEY, BTN_LEFT, 1), Report(), EvdevRecord(EV_REL, REL_X, 3),
                       Report()},
                      {Motion(0, 1), Motion(0, 3)}},
        TranslateCase{"other event types and unknown codes",
                      {EvdevRecord(EV_ABS, ABS_X, 100), EvdevRecord(EV_MSC, MSC_SCAN, 90001),
                       EvdevRecord(EV_REL, 0xffff, 4), EvdevRecord(0xffff, REL_X, 4),
                       EvdevRecord(EV_SYN, SYN_MT_REPORT, 0), EvdevRecord(EV_REL, REL_Y, 2)},
                      {Motion(1, 2)}}));

TEST_F(EvdevReaderTest, JoinsRecordsSplitAcrossReads)
{
    const std::string bytes = Bytes({EvdevRecord(EV_REL, REL_X, 7), EvdevRecord(EV_REL, REL_Y, 9),
                                     EvdevRecord(EV_REL, REL_X, -4)});
    // With records of 24 bytes the four sends bring the total to 12, 37, 38 and 72 bytes. That
    // completes no record, then one with 13 bytes over, then none, then the last two.
    const std::size_t half = sizeof(input_event) / 2;

    Send(bytes.substr(0, half));
    EXPECT_EQ(Read(), Events{});
    Send(bytes.substr(half, sizeof(input_event) + 1));
    EXPECT_EQ(Read(), Events{Motion(0, 7)});
    Send(bytes.substr(half + sizeof(input_event) + 1, 1));
    // A single byte that completes nothing must be kept with the 13 before it, or the records
    // after it would be read out of step.
    EXPECT_EQ(Read(), Events{});
    Send(bytes.substr(half + sizeof(input_event) + 2));
    EXPECT_EQ(Read(), (Events{Motion(1, 9), Motion(0, -4)}));
}

// More than one read's worth waiting at once: none of it may be lost or reordered.
TEST_F(EvdevReaderTest, TakesABacklogLongerThanOneRead)
{
    Records records;
    Events expected;
    // The report's number is its motion, so a lost or swapped record shows as a wrong value.
    // Counting starts at 1 because zero motion gives no event.
    for (int report = 1; report <= 600; ++report)
    {
        records.push_back(EvdevRecord(EV_REL, REL_X, report));
        records.push_back(EvdevRecord(EV_REL, REL_Y, -report));
        records.push_back(Report());
        expected.push_back(Motion(0, report));
        expected.push_back(Motion(1, -report));
    }
    // At 24 bytes a record the 1800 records take 43,200 bytes, which fits the 65,536 a Linux pipe
    // holds by default. A much longer backlog would make the non-blocking write fall short.
    Send(Bytes(records));
    EXPECT_EQ(Read(), expected);
}

TEST_F(EvdevReaderTest, EndOfTheNodeGivesOneDisconnectAndClosesIt)
{
    const std::string bytes = Bytes({EvdevRecord(EV_REL, REL_X, 4), EvdevRecord(EV_REL, REL_X, 5)});
    // One whole record and three bytes of the next: the fragment must vanish at the end of file
    // without becoming an event.
    Send(bytes.substr(0, sizeof(input_event) + 3));
    Unplug();
    EXPECT_EQ(Read(), (Events{Motion(0, 4), Gone()}));
    EXPECT_TRUE(reader->Gone());
    EXPECT_FALSE(IsOpen(readEnd));
    // The descriptor is closed by now, so another read must neither touch its number nor report
    // the loss again.
    EXPECT_EQ(Read(), Events{});
    Events later;
    reader->Disconnect(later);
    EXPECT_EQ(later, Events{}) << "udev's removal after the end of file says nothing new";
}

TEST_F(EvdevReaderTest, DisconnectFromUdevIsReportedOnceAndClosesTheNode)
{
    // Left unread in the pipe, so that the disconnect finds an event waiting.
    Send(Bytes({EvdevRecord(EV_REL, REL_Y, 2)}));
    Events events;
    reader->Disconnect(events);
    reader->Disconnect(events);
    reader->Read(events);
    EXPECT_EQ(events, Events{Gone()}) << "what was not read before the removal is dropped";
    EXPECT_FALSE(IsOpen(readEnd));
}

TEST(EvdevReader, ClosesItsDescriptorWhenDestroyed)
{
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    {
        // The inner scope destroys the reader before the check. Only the write end is left for the
        // test to close.
        EvdevMouseReader reader(ends[0], 0);
    }
    EXPECT_FALSE(IsOpen(ends[0]));
    close(ends[1]);
}
} // namespace

TEST(EvdevReader, StampsGoOntoTheMonotonicTimeline)
{
    using namespace std::chrono_literals;
    struct Case
    {
        const char* what;
        long long seconds;
        long long microseconds;
        bool monotonic;
        // How far the realtime clock runs ahead of the monotonic one; it is taken off realtime
        // stamps only.
        EventTime realtimeLead;
        std::optional<EventTime> expected;
    };
    // Realtime 1000 s and 5 µs less a lead of 990 s gives 10 s and 5 µs, while the monotonic stamp
    // ignores the same lead. Signed 64-bit nanoseconds end near 9.22 billion seconds, so
    // 12,884,901,888 s has to be refused before it is multiplied.
    const std::vector<Case> cases = {
        {"monotonic stamps as they are", 3, 250, true, 990s, EventTime(3'000'250'000)},
        {"realtime stamps less the realtime lead", 1000, 5, false, 990s, 10s + 5us},
        {"a record without a time has none", 0, 0, false, 990s, std::nullopt},
        {"seconds beyond any clock's reach: none", 70087269184176128LL, 0, true, 0s, std::nullopt},
        {"seconds past what nanoseconds can hold: none", 12884901888LL, 0, false, 990s,
         std::nullopt},
        {"negative seconds: none", -5, 0, false, 990s, std::nullopt},
        {"a microsecond count of a second or more: none", 3, 1'000'000, true, 0s, std::nullopt},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(
            EvdevMouseReader::GameTime(c.seconds, c.microseconds, c.monotonic, c.realtimeLead),
            c.expected)
            << c.what;
    }
}

// A pipe cannot be asked for monotonic stamps: its records' realtime stamps are moved onto
// the monotonic clock at the read. The bounds are wide: a stamp left on the realtime clock
// would lie decades away.
TEST_F(EvdevReaderTest, RealtimeStampsOfAPipeLandOnTheMonotonicClock)
{
    using namespace std::chrono;
    EXPECT_FALSE(reader->StampsMonotonic());
    timespec realtime{};
    timespec monotonic{};
    // The clocks are read back to back, so their difference is the lead the reader should take
    // off, to well within the bounds below.
    clock_gettime(CLOCK_REALTIME, &realtime);
    clock_gettime(CLOCK_MONOTONIC, &monotonic);
    const auto before = seconds(monotonic.tv_sec) + nanoseconds(monotonic.tv_nsec);
    input_event record = EvdevRecord(EV_REL, REL_X, 4);
    // Puts the stamp 20 ms in the past, as if the record had waited a little before being read.
    const auto stamped = seconds(realtime.tv_sec) + nanoseconds(realtime.tv_nsec) - 20ms;
    record.input_event_sec =
        static_cast<decltype(record.input_event_sec)>(duration_cast<seconds>(stamped).count());
    // The remainder after whole seconds stays below a million microseconds, as GameTime requires
    // of a stamp.
    record.input_event_usec = static_cast<decltype(record.input_event_usec)>(
        duration_cast<microseconds>(stamped % seconds(1)).count());
    Send(Bytes({record}));

    const Events events = Read();
    // The expected event is given no stamp, so this equality does not cover the time, which is
    // checked separately below.
    ASSERT_EQ(events, (Events{Motion(0, 4)}));
    ASSERT_TRUE(events.front().time);
    EXPECT_GT(*events.front().time, before - 20ms - seconds(1));
    EXPECT_LT(*events.front().time, before + seconds(1));
}
