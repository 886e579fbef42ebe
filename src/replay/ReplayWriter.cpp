/*
 * Turns a Recording into the bytes of a replay file and saves them. Encode writes the fields
 * without names or tags, so their order and number types are the format itself, and a change to
 * either needs a new FormatVersion. Save encodes the whole recording in memory before the file is
 * touched.
 */
#include "replay/ReplayWriter.h"

#include "Core/AtomicFile.h"
#include "replay/ByteWriter.h"
#include "replay/StateHash.h"

namespace
{
void WriteEntry(ByteWriter& out, const LineUpEntry& entry)
{
    out.Whole(static_cast<std::uint64_t>(entry.controller));
    out.Whole(static_cast<std::uint64_t>(entry.playerNumber));
    out.Text(entry.name);
    out.Byte(entry.bot ? 1 : 0);
    const RobotStart& start = entry.start;
    out.Signed(start.form);
    out.Whole(start.flags);
    for (const float value :
         {start.energy, start.mass, start.towerFriction, start.speedFactor, start.x, start.y})
    {
        out.Float(value);
    }
    out.Text(start.facing);
    out.Signed(start.pendingX);
    out.Signed(start.pendingY);
}
} // namespace

std::string ReplayWriter::GameVersion()
{
    return TF_VERSION;
}

std::string ReplayWriter::Encode(const Recording& recording)
{
    ByteWriter out;
    out.Raw(Magic);
    out.Byte(FormatVersion);
    out.Text(recording.gameVersion);
    out.Fixed64(recording.rulesHash);
    out.Text(recording.arena);
    out.Whole(recording.lineUp.size());
    for (const LineUpEntry& entry : recording.lineUp)
    {
        WriteEntry(out, entry);
    }
    out.Whole(recording.clockReads.size());
    for (const long long seconds : recording.clockReads)
    {
        out.Signed(seconds);
    }
    // The step count comes before the step times because StepTimes::Read needs it to check the
    // runs.
    out.Whole(recording.stepCount);
    recording.stepTimes.Write(out);
    // The number of tracks is not written: it is that of the line-up, so a recording must hold
    // exactly one track per entry, in the same order.
    for (const std::string& track : recording.tracks)
    {
        out.Text(track);
    }
    out.Whole(recording.checkpoints.size());
    for (const Checkpoint& checkpoint : recording.checkpoints)
    {
        out.Whole(checkpoint.step);
        out.Fixed64(checkpoint.hash);
    }
    out.Text(recording.result);
    StateHash sum;
    // The sum is taken before it is appended, so it covers every byte but its own eight.
    sum.Add(out.Bytes());
    out.Fixed64(sum.Value());
    return out.Bytes();
}

bool ReplayWriter::Save(const std::filesystem::path& file, const Recording& recording,
                        std::string& why)
{
    return AtomicFile::Replace(file, Encode(recording), why);
}
