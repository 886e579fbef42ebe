/*
 * Feeds a mouse backend with raw Linux input records through pipes and checks the events, names
 * and descriptors that come out. The fixture keeps the writing ends and hands the reading ends to
 * the backend, which closes them when a mouse goes, at Quit or at its own end. Init comes before
 * events are awaited.
 */
#include "input/mousekit/EvdevBackend.h"

#include "support/EvdevRecords.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/input.h>
#include <unistd.h>
#include <vector>

// Googletest finds this through the type of its argument, so it stands outside the unnamed
// namespace; failed comparisons then print the fields.
static void PrintTo(const MouseEvent& event, std::ostream* out)
{
    *out << "{kind " << static_cast<int>(event.kind) << ", device " << event.device << ", item "
         << event.item << ", value " << event.value << "}";
}

namespace
{
using Events = std::vector<MouseEvent>;

// One horizontal movement followed by the SYN_REPORT that closes a group of records.
std::string MotionBytes(int dx)
{
    input_event records[2]{};
    records[0].type = EV_REL;
    records[0].code = REL_X;
    records[0].value = dx;
    records[1].type = EV_SYN;
    records[1].code = SYN_REPORT;
    // The length is given because the records contain zero bytes, at which a plain C string would
    // end.
    return std::string(reinterpret_cast<const char*>(records), sizeof records);
}

// Asks about the number only: if it has been given to a newly opened file meanwhile, it counts as
// open.
bool IsOpen(int fd)
{
    return fcntl(fd, F_GETFD) != -1;
}

// The backend reading pipes handed to it as mice, as the benchmark feeds it.
class EvdevDescriptorTest : public ::testing::Test
{
protected:
    EvdevDescriptorTest()
    {
        std::vector<EvdevBackend::OpenedMouse> mice;
        for (const char* name : {"Left Mouse", "Right Mouse"})
        {
            int ends[2] = {-1, -1};
            // Non-blocking, so reading an empty pipe returns at once instead of waiting for a
            // writer.
            EXPECT_EQ(pipe2(ends, O_NONBLOCK | O_CLOEXEC), 0);
            readers.push_back(ends[0]);
            writers.push_back(ends[1]);
            mice.push_back({ends[0], name});
        }
        backend = std::make_unique<EvdevBackend>(std::move(mice));
    }
    ~EvdevDescriptorTest() override
    {
        // Goes first, so the backend does not see its mice unplugged while the writing ends are
        // being closed.
        backend.reset();
        for (const int writer : writers)
        {
            close(writer);
        }
    }

    void Send(std::size_t mouse, const std::string& bytes)
    {
        ASSERT_EQ(write(writers[mouse], bytes.data(), bytes.size()),
                  static_cast<ssize_t>(bytes.size()));
    }

    std::vector<int> readers;
    std::vector<int> writers;
    std::unique_ptr<EvdevBackend> backend;
};

TEST_F(EvdevDescriptorTest, HandsEveryMouseEventOverInOrder)
{
    ASSERT_EQ(backend->Init(), 2);
    EXPECT_EQ(backend->DeviceName(0), "Left Mouse");
    EXPECT_EQ(backend->DeviceName(1), "Right Mouse");
    EXPECT_EQ(backend->DeviceName(2), MouseBackend::UnnamedDevice);
    EXPECT_EQ(backend->Diagnosis(), "");

    Events expected[2];
    // Odd steps go to mouse 1 and even ones to mouse 0, 150 each; the step is also the distance,
    // so a lost or swapped event shows.
    for (int step = 1; step <= 300; ++step)
    {
        const std::size_t mouse = static_cast<std::size_t>(step % 2);
        Send(mouse, MotionBytes(step));
        expected[mouse].push_back(
            {MouseEventKind::RelativeMotion, static_cast<int>(mouse), 0, step});
    }
    // Two pipes have no common order, so events are compared for each mouse separately.
    Events perMouse[2];
    for (const MouseEvent& event : AwaitEvents(*backend, 300))
    {
        perMouse[event.device == 0 ? 0 : 1].push_back(event);
    }
    EXPECT_EQ(perMouse[0], expected[0]);
    EXPECT_EQ(perMouse[1], expected[1]);
}

TEST_F(EvdevDescriptorTest, AnUnpluggedMouseIsGoneOnceAndTheOtherPlaysOn)
{
    ASSERT_EQ(backend->Init(), 2);
    // With its only writer closed, the pipe reports its end, which stands for pulling the plug.
    close(writers[0]);
    // Keeps the destructor from closing this number again, which could by then belong to another
    // file.
    writers[0] = -1;
    EXPECT_EQ(AwaitEvents(*backend, 1), (Events{{MouseEventKind::Disconnect, 0, 0, 0}}));
    Send(1, MotionBytes(6));
    EXPECT_EQ(AwaitEvents(*backend, 1), (Events{{MouseEventKind::RelativeMotion, 1, 0, 6}}));
    EXPECT_FALSE(IsOpen(readers[0]));
}

TEST_F(EvdevDescriptorTest, QuitLetsGoOfEveryMouseAndDropsWhatWasQueued)
{
    ASSERT_EQ(backend->Init(), 2);
    Send(0, MotionBytes(1) + MotionBytes(2));
    // Waits for one of the two movements, so the backend has begun reading and the other may still
    // be queued at Quit.
    ASSERT_EQ(AwaitEvents(*backend, 1).size(), 1u);
    backend->Quit();
    MouseEvent event;
    EXPECT_FALSE(backend->Poll(event)) << "events queued before Quit must not survive it";
    EXPECT_FALSE(IsOpen(readers[0]));
    EXPECT_FALSE(IsOpen(readers[1]));
    EXPECT_EQ(backend->DeviceName(0), MouseBackend::UnnamedDevice);
    EXPECT_EQ(backend->Init(), 0) << "descriptors handed over are read once";
    EXPECT_EQ(backend->Diagnosis(), "No mouse device was found under /dev/input.");
}

TEST(EvdevBackend, ClosesDescriptorsItNeverRead)
{
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    {
        // Init is never called: the descriptor belongs to the backend from construction, so its
        // destructor alone must close it.
        EvdevBackend backend(std::vector<EvdevBackend::OpenedMouse>{{ends[0], "Mouse"}});
    }
    EXPECT_FALSE(IsOpen(ends[0]));
    close(ends[1]);
}
} // namespace
