/*
 * Decodes a replay file into a Recording, refusing it at the first thing that does not hold. Load
 * fetches the bytes and prints any refusal; Decode checks the magic, the check sum, the format
 * and, once ReadBody has taken in the fields, the game version. ReadBody reads the fields strictly
 * in file order, since nothing in the file labels them, and checks counts before looping over
 * them. A failed Decode leaves the recording at its defaults.
 */
#include "replay/ReplayReader.h"

#include "Core/GameFile.h"
#include "Core/Printable.h"
#include "replay/ByteReader.h"
#include "replay/ControllerTrackReader.h"
#include "replay/ReplayWriter.h"
#include "replay/StateHash.h"

#include <cstring>
#include <iostream>

namespace
{
constexpr std::size_t SumSize = 8;
// In bytes, for names, version, arena and result; tracks have a limit of their own.
constexpr std::size_t LongestText = 256;

bool ReadEntry(ByteReader& in, LineUpEntry& entry)
{
    std::uint64_t controller = 0;
    std::uint64_t playerNumber = 0;
    std::uint8_t bot = 0;
    std::int64_t form = 0;
    std::uint64_t flags = 0;
    RobotStart& start = entry.start;
    std::int64_t pendingX = 0;
    std::int64_t pendingY = 0;
    // Numbers arrive 64 bits wide and are checked before the casts below, which could otherwise
    // turn a large value into a valid-looking one. The chain stops at the first failure.
    if (!in.Whole(controller) || controller >= ReplayReader::MostControllers ||
        !in.Whole(playerNumber) || playerNumber >= ReplayReader::MostRobots ||
        !in.Text(entry.name, LongestText) || !in.Byte(bot) || bot > 1 || !in.Signed(form) ||
        form < 0 || form > 64 || !in.Whole(flags) || flags > 0xffffffffu ||
        !in.Float(start.energy) || !in.Float(start.mass) || !in.Float(start.towerFriction) ||
        !in.Float(start.speedFactor) || !in.Float(start.x) || !in.Float(start.y) ||
        !in.Text(start.facing, LongestText) || !in.Signed(pendingX) || !in.Signed(pendingY))
    {
        return false;
    }
    entry.controller = static_cast<int>(controller);
    entry.playerNumber = static_cast<int>(playerNumber);
    entry.bot = bot == 1;
    start.form = static_cast<int>(form);
    start.flags = static_cast<std::uint32_t>(flags);
    start.pendingX = static_cast<std::int32_t>(pendingX);
    start.pendingY = static_cast<std::int32_t>(pendingY);
    // Casting back shows whether the value fitted: 4294967296 would be cut to 0 and so be refused.
    return static_cast<std::int64_t>(start.pendingX) == pendingX &&
           static_cast<std::int64_t>(start.pendingY) == pendingY;
}

// Everything between the format version and the check sum.
bool ReadBody(ByteReader& in, std::uint8_t format, Recording& recording, std::string& why)
{
    const std::string damaged = "damaged (its contents make no sense)";
    std::uint64_t robots = 0;
    // Files of the oldest format have no arena field; they keep the default, Level1.
    if (!in.Text(recording.gameVersion, LongestText) || !in.Fixed64(recording.rulesHash) ||
        (format > ReplayWriter::OldestFormat && !in.Text(recording.arena, LongestText)) ||
        !in.Whole(robots) || robots > ReplayReader::MostRobots)
    {
        why = damaged;
        return false;
    }
    recording.lineUp.resize(static_cast<std::size_t>(robots));
    for (LineUpEntry& entry : recording.lineUp)
    {
        if (!ReadEntry(in, entry))
        {
            why = damaged;
            return false;
        }
    }
    std::uint64_t reads = 0;
    if (!in.Whole(reads) || reads > ReplayReader::MostSteps)
    {
        why = damaged;
        return false;
    }
    for (std::uint64_t n = 0; n < reads; ++n)
    {
        std::int64_t seconds = 0;
        if (!in.Signed(seconds))
        {
            why = damaged;
            return false;
        }
        // Grown value by value, so a count larger than the data ends in a failed read instead of a
        // large allocation up front.
        recording.clockReads.push_back(seconds);
    }
    if (!in.Whole(recording.stepCount))
    {
        why = damaged;
        return false;
    }
    // Kept apart from the damage checks because it has its own message; the limit is 100 * 86400 =
    // 8640000 steps.
    if (recording.stepCount > ReplayReader::MostSteps)
    {
        why = std::to_string(recording.stepCount) + " steps, more than any match lasts (at most " +
              std::to_string(ReplayReader::MostSteps) + ")";
        return false;
    }
    if (!recording.stepTimes.Read(in, recording.stepCount))
    {
        why = damaged;
        return false;
    }
    // The file stores no track count: the line-up fixes it.
    recording.tracks.resize(recording.lineUp.size());
    for (std::string& track : recording.tracks)
    {
        if (!in.Text(track, GameFile::Largest(GameFile::Kind::Replay)) ||
            !ControllerTrackReader::Holds(track, recording.stepCount))
        {
            why = damaged;
            return false;
        }
    }
    std::uint64_t checkpoints = 0;
    // At most one checkpoint per full 100 steps: 250 steps allow 2.
    if (!in.Whole(checkpoints) || checkpoints > recording.stepCount / Recording::CheckpointSteps)
    {
        why = damaged;
        return false;
    }
    for (std::uint64_t n = 0; n < checkpoints; ++n)
    {
        Checkpoint checkpoint;
        if (!in.Whole(checkpoint.step) || !in.Fixed64(checkpoint.hash) ||
            checkpoint.step > recording.stepCount)
        {
            why = damaged;
            return false;
        }
        recording.checkpoints.push_back(checkpoint);
    }
    // Bytes left over after the result count as damage.
    if (!in.Text(recording.result, LongestText) || !in.AtEnd())
    {
        why = damaged;
        return false;
    }
    return true;
}
} // namespace

bool ReplayReader::Decode(const std::string& bytes, const std::string& gameVersion,
                          Recording& recording, std::string& why)
{
    recording = Recording();
    const std::size_t magicSize = std::strlen(ReplayWriter::Magic);
    if (bytes.empty())
    {
        why = "an empty file, not a replay";
        return false;
    }
    // Compares only as much as the file has, so a file that ends inside the magic passes here and
    // is reported as cut short below.
    if (bytes.compare(0, magicSize, ReplayWriter::Magic, std::min(magicSize, bytes.size())) != 0)
    {
        why = "not a replay of this game";
        return false;
    }
    // The least that can follow the magic is one format byte and the 8-byte sum; the substr calls
    // and the index below rely on it.
    if (bytes.size() < magicSize + 1 + SumSize)
    {
        why = "cut short";
        return false;
    }
    // The sum covers the magic and the format byte too, so a damaged format byte is reported as
    // damage, not as an unknown format.
    const std::string body = bytes.substr(0, bytes.size() - SumSize);
    StateHash sum;
    sum.Add(body);
    std::uint64_t kept = 0;
    const std::string trailer = bytes.substr(bytes.size() - SumSize);
    ByteReader(trailer).Fixed64(kept);
    if (sum.Value() != kept)
    {
        why = "damaged or cut short (its check sum does not match)";
        return false;
    }
    const auto format = static_cast<std::uint8_t>(body[magicSize]);
    if (format < ReplayWriter::OldestFormat || format > ReplayWriter::FormatVersion)
    {
        why = "a replay of format " + std::to_string(format) + "; this game reads formats " +
              std::to_string(ReplayWriter::OldestFormat) + " to " +
              std::to_string(ReplayWriter::FormatVersion);
        return false;
    }
    // Kept in a named string because the reader holds a reference to it and needs it to live on.
    const std::string fields = body.substr(magicSize + 1);
    ByteReader in(fields);
    if (!ReadBody(in, format, recording, why))
    {
        // Drops the fields read before the failure.
        recording = Recording();
        return false;
    }
    // Versions must match exactly; a file that passes every other check is still refused.
    if (recording.gameVersion != gameVersion)
    {
        why = "recorded by tinkerfell " + Printable(recording.gameVersion) +
              "; this is tinkerfell " + gameVersion;
        recording = Recording();
        return false;
    }
    return true;
}

bool ReplayReader::Load(const std::string& path, const std::string& gameVersion,
                        Recording& recording)
{
    std::string bytes;
    std::string why;
    const GameFile::Outcome read = GameFile::Read(path, GameFile::Kind::Replay, bytes, why);
    if (read == GameFile::Outcome::Missing)
    {
        why = "no such file";
    }
    // Decode runs only after a successful read; both kinds of failure share the one line below.
    if (read != GameFile::Outcome::Read || !Decode(bytes, gameVersion, recording, why))
    {
        std::cout << Refusal(path, why) << '\n' << std::flush;
        return false;
    }
    return true;
}

std::string ReplayReader::Refusal(const std::string& path, const std::string& why)
{
    return "Replay: " + Printable(path) + ": " + why + "; it is not played";
}
