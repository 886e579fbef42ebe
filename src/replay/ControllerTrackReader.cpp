/*
 * Expands the runs of a controller track into one record per step. Next opens a run with ReadRun
 * when none is left, then adds its change to the totals it keeps. Holds walks the same runs but
 * only sums their lengths. The totals begin at zero, as a track does not store the recording's
 * starting totals, so only differences between records are meaningful.
 */
#include "replay/ControllerTrackReader.h"

#include <limits>

namespace
{
bool ReadDelta(ByteReader& reader, std::int32_t& delta)
{
    std::int64_t value = 0;
    if (!reader.Signed(value) || value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
    {
        return false;
    }
    delta = static_cast<std::int32_t>(value);
    return true;
}

bool ReadMotion(ByteReader& reader, unsigned kind, std::int32_t& dx, std::int32_t& dy)
{
    dx = 0;
    dy = 0;
    std::uint8_t small = 0;
    switch (kind)
    {
    case 0:
        return true;
    case 1:
        if (!reader.Byte(small))
        {
            return false;
        }
        // Takes off the bias of 8: 107 gives 11 - 8 = 3 and 6 - 8 = -2.
        dx = static_cast<std::int32_t>(small & 15u) - 8;
        dy = static_cast<std::int32_t>(small >> 4) - 8;
        return true;
    case 2:
        return ReadDelta(reader, dx) && ReadDelta(reader, dy);
    default:
        return false;
    }
}

int WrappingAdd(int total, std::int32_t delta)
{
    return static_cast<int>(static_cast<std::uint32_t>(total) + static_cast<std::uint32_t>(delta));
}
} // namespace

ControllerTrackReader::ControllerTrackReader(const std::string& bytes) : reader(bytes) {}

bool ControllerTrackReader::ReadRun()
{
    std::uint8_t head = 0;
    if (!reader.Byte(head))
    {
        return false;
    }
    change.left = (head & 1u) != 0;
    change.right = (head & 2u) != 0;
    change.connected = (head & 4u) != 0;
    left = head >> 6;
    // A separate length must be above 3, as WriteRun puts shorter ones in the head; this also
    // refuses 0, which would make Next count down past zero.
    if (left == 0 && (!reader.Whole(left) || left <= 3))
    {
        return false;
    }
    change.dwheel = 0;
    // A wheel bit with a turn of 0 is refused, since WriteRun sets the bit for nonzero turns only.
    return ReadMotion(reader, (head >> 3) & 3u, change.dx, change.dy) &&
           ((head & 32u) == 0 || (ReadDelta(reader, change.dwheel) && change.dwheel != 0));
}

bool ControllerTrackReader::Next(ControllerSample& sample)
{
    if (left == 0 && !ReadRun())
    {
        return false;
    }
    --left;
    record.x = WrappingAdd(record.x, change.dx);
    record.y = WrappingAdd(record.y, change.dy);
    record.wheel = WrappingAdd(record.wheel, change.dwheel);
    record.left = change.left;
    record.right = change.right;
    record.connected = change.connected;
    sample = record;
    return true;
}

bool ControllerTrackReader::Holds(const std::string& bytes, std::uint64_t steps)
{
    ControllerTrackReader track(bytes);
    std::uint64_t counted = 0;
    while (!track.reader.AtEnd())
    {
        // Counted never passes steps, so the subtraction cannot wrap and a huge length is refused
        // before it is added.
        if (!track.ReadRun() || track.left > steps - counted)
        {
            return false;
        }
        counted += track.left;
    }
    return counted == steps;
}
