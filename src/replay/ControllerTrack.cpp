/*
 * Turns successive controller records into run-length coded changes. Append compares each step's
 * change with the open run and either lengthens that run or writes it to the finished bytes and
 * opens another. The open run stays outside those bytes until a different change arrives, so Bytes
 * has to add it itself.
 */
#include "replay/ControllerTrack.h"

namespace
{
// The difference of two totals that wrap around at the ends of the int range.
std::int32_t WrappingDifference(int now, int before)
{
    // Unsigned subtraction wraps where signed would overflow: from the largest int to the smallest
    // is 1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(now) -
                                     static_cast<std::uint32_t>(before));
}
} // namespace

ControllerTrack::ControllerTrack(ControllerSample start) : last(start) {}

void ControllerTrack::Append(const ControllerSample& sample)
{
    const Change change{WrappingDifference(sample.x, last.x),
                        WrappingDifference(sample.y, last.y),
                        WrappingDifference(sample.wheel, last.wheel),
                        sample.left,
                        sample.right,
                        sample.connected};
    last = sample;
    if (runLength > 0 && change == running)
    {
        ++runLength;
        return;
    }
    if (runLength > 0)
    {
        WriteRun(done, running, runLength);
    }
    running = change;
    runLength = 1;
}

std::string ControllerTrack::Bytes() const
{
    // Works on a copy, so the open run can still grow after this call.
    ByteWriter all = done;
    if (runLength > 0)
    {
        WriteRun(all, running, runLength);
    }
    return all.Bytes();
}

void ControllerTrack::WriteRun(ByteWriter& out, const Change& change, std::uint64_t length)
{
    const bool shortRun = length <= 3;
    const auto small = [](std::int32_t delta) { return delta >= -8 && delta <= 7; };
    const bool still = change.dx == 0 && change.dy == 0;
    const unsigned motion = still ? 0u : small(change.dx) && small(change.dy) ? 1u : 2u;
    // Two connected steps of dx 3, dy -2 without buttons or wheel give 4 + 8 + 128 = 140.
    const auto head = static_cast<std::uint8_t>(
        (change.left ? 1u : 0u) | (change.right ? 2u : 0u) | (change.connected ? 4u : 0u) |
        motion << 3 | (change.dwheel != 0 ? 32u : 0u) |
        (shortRun ? static_cast<unsigned>(length) << 6 : 0u));
    out.Byte(head);
    if (!shortRun)
    {
        out.Whole(length);
    }
    if (motion == 1)
    {
        // The bias of 8 makes both values 0 to 15: dx 3, dy -2 give 11 + 96 = 107.
        out.Byte(static_cast<std::uint8_t>(static_cast<unsigned>(change.dx + 8) |
                                           static_cast<unsigned>(change.dy + 8) << 4));
    }
    else if (motion == 2)
    {
        out.Signed(change.dx);
        out.Signed(change.dy);
    }
    if (change.dwheel != 0)
    {
        out.Signed(change.dwheel);
    }
}
