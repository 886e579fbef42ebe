/*
 * Checks that a match survives being written to bytes and read back, and that bytes which are no
 * replay of this game are refused with a line saying why. Hand makes controller samples,
 * ControllerTrack packs them, and TwoRobotMatch puts the packed tracks into a Recording whose step
 * count, step times and checkpoints agree with them. ReplayWriter encodes that recording and
 * ReplayReader decodes it. The tests for refusal change either the recording before it is encoded
 * or the bytes afterwards; Reformatted does the latter and fits a new check sum, so that the
 * reader gets as far as the format.
 */
#include "replay/ByteWriter.h"
#include "replay/ControllerTrack.h"
#include "replay/ControllerTrackReader.h"
#include "replay/ReplayReader.h"
#include "replay/ReplayWriter.h"
#include "replay/StateHash.h"
#include "support/CapturedOutput.h"
#include "support/TempFolder.h"

#include <climits>
#include <gtest/gtest.h>
#include <iostream>
#include <random>
#include <sstream>

namespace
{
// Controller records of a hand that rests, pushes steadily, jerks about, clicks, and whose
// totals run over the ends of the int range.
std::vector<ControllerSample> Hand(std::size_t steps, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<ControllerSample> samples;
    // x starts 500 below the largest int and y 300 above the smallest, so the jerky phase soon
    // carries both over the end.
    ControllerSample record{INT_MAX - 500, INT_MIN + 300, 0, false, false, true};
    for (std::size_t step = 0; step < steps; ++step)
    {
        // Each phase lasts 40 steps and the four repeat every 160: step 85 gives 85 / 40 = 2, the
        // jerky phase.
        const std::size_t phase = (step / 40) % 4;
        if (phase == 1)
        {
            record.x += 3;
        }
        else if (phase == 2)
        {
            // Added as unsigned, where running over the end wraps round; the same sum in int would
            // be undefined behaviour.
            record.x = static_cast<int>(static_cast<unsigned>(record.x) + random() % 200u);
            record.y = static_cast<int>(static_cast<unsigned>(record.y) - random() % 200u);
            record.wheel += static_cast<int>(random() % 3u) - 1;
            record.left = random() % 2u == 0;
        }
        else if (phase == 3)
        {
            record.right = !record.right;
        }
        samples.push_back(record);
    }
    // Puts a change of `connected` in the very last record. At least one step is needed, as back()
    // on an empty vector is undefined.
    samples.back().connected = false;
    return samples;
}

Recording TwoRobotMatch()
{
    Recording match;
    // The reader refuses a recording of another version, so this has to be the running game's.
    match.gameVersion = ReplayWriter::GameVersion();
    match.rulesHash = 0x0123456789abcdefull;
    match.lineUp = {
        {0, 1, "Green", false, {0, 65u, 10.0f, 10.0f, 5.0f, 1.0f, 480.0f, 724.0f, "E", -3, 4}},
        {3, 2, "Blue", true, {3, 1u, 7.5f, 7.5f, 2.0f, 1.5f, 580.0f, 724.0f, "SSW", 0, 0}},
    };
    match.clockReads = {1798000000, 1798000004, 1798000009};
    for (unsigned robot = 0; robot < 2; ++robot)
    {
        ControllerTrack track;
        // As many samples as stepCount below, since a recording whose counts differ is refused as
        // damaged. Seeds 1 and 2 give the robots different tracks.
        for (const ControllerSample& sample : Hand(1000, robot + 1))
        {
            track.Append(sample);
        }
        match.tracks.push_back(track.Bytes());
    }
    match.stepCount = 1000;
    for (std::uint64_t step = 0; step < match.stepCount; ++step)
    {
        // Steps 0 to 699 take 10 and steps 700 to 999 take 16.5, so there is one change of value
        // to store and find again.
        match.stepTimes.Append(step < 700 ? 10.0f : 16.5f);
    }
    for (std::uint64_t step = 100; step <= match.stepCount; step += 100)
    {
        // Ten checkpoints, at steps 100 to 1000. The product wraps modulo 2^64 and gives each step
        // a different hash.
        match.checkpoints.push_back({step, step * 0x9e3779b97f4a7c15ull});
    }
    match.result = "Player Green victorious";
    return match;
}

bool Refused(const std::string& bytes, std::string& why)
{
    Recording read;
    return !ReplayReader::Decode(bytes, ReplayWriter::GameVersion(), read, why);
}

TEST(ControllerTrack, PlaysBackEveryRecordItWasGiven)
{
    const std::vector<ControllerSample> hand = Hand(2000, 7);
    // The track starts from the record as the match found it; played back, it starts at 0.
    const ControllerSample start{1000, -1000, 5, false, false, true};
    ControllerTrack track(start);
    for (const ControllerSample& sample : hand)
    {
        track.Append(sample);
    }
    const std::string bytes = track.Bytes();
    // Holds asks for the exact number of records, so one more and one fewer both fail.
    EXPECT_TRUE(ControllerTrackReader::Holds(bytes, hand.size()));
    EXPECT_FALSE(ControllerTrackReader::Holds(bytes, hand.size() + 1));
    EXPECT_FALSE(ControllerTrackReader::Holds(bytes, hand.size() - 1));
    ControllerTrackReader reader(bytes);
    for (std::size_t step = 0; step < hand.size(); ++step)
    {
        ControllerSample played;
        ASSERT_TRUE(reader.Next(played)) << "step " << step;
        // Subtracts as unsigned because the totals may have wrapped: with x at INT_MIN + 200 and
        // an origin of 1000 the int difference would overflow, while this gives INT_MAX - 799.
        const auto from = [](int total, int origin)
        { return static_cast<int>(static_cast<unsigned>(total) - static_cast<unsigned>(origin)); };
        EXPECT_EQ(played.x, from(hand[step].x, start.x)) << "step " << step;
        EXPECT_EQ(played.y, from(hand[step].y, start.y)) << "step " << step;
        EXPECT_EQ(played.wheel, from(hand[step].wheel, start.wheel)) << "step " << step;
        EXPECT_EQ(played.left, hand[step].left) << "step " << step;
        EXPECT_EQ(played.right, hand[step].right) << "step " << step;
        EXPECT_EQ(played.connected, hand[step].connected) << "step " << step;
    }
    ControllerSample beyond;
    EXPECT_FALSE(reader.Next(beyond));
}

TEST(ControllerTrack, ASteadyHandCostsAFewBytesHoweverLong)
{
    ControllerTrack track;
    ControllerSample record;
    for (int step = 0; step < 100000; ++step)
    {
        // The total grows by the same 4 at each step. 100000 records in 8 bytes leave no room for
        // storing them one by one, so a run of equal changes has to cost the same however long it
        // is.
        record.x += 4;
        track.Append(record);
    }
    EXPECT_LE(track.Bytes().size(), 8u);
    EXPECT_TRUE(ControllerTrackReader::Holds(track.Bytes(), 100000));
}

TEST(ReplayFile, ReadsBackWhatWasWritten)
{
    const Recording written = TwoRobotMatch();
    Recording read;
    std::string why;
    ASSERT_TRUE(
        ReplayReader::Decode(ReplayWriter::Encode(written), ReplayWriter::GameVersion(), read, why))
        << why;
    EXPECT_EQ(read.gameVersion, written.gameVersion);
    EXPECT_EQ(read.rulesHash, written.rulesHash);
    ASSERT_EQ(read.lineUp.size(), written.lineUp.size());
    for (std::size_t n = 0; n < read.lineUp.size(); ++n)
    {
        const LineUpEntry& a = read.lineUp[n];
        const LineUpEntry& b = written.lineUp[n];
        EXPECT_EQ(a.controller, b.controller);
        EXPECT_EQ(a.playerNumber, b.playerNumber);
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(a.bot, b.bot);
        EXPECT_EQ(a.start.form, b.start.form);
        EXPECT_EQ(a.start.flags, b.start.flags);
        EXPECT_EQ(a.start.energy, b.start.energy);
        EXPECT_EQ(a.start.mass, b.start.mass);
        EXPECT_EQ(a.start.towerFriction, b.start.towerFriction);
        EXPECT_EQ(a.start.speedFactor, b.start.speedFactor);
        EXPECT_EQ(a.start.x, b.start.x);
        EXPECT_EQ(a.start.y, b.start.y);
        EXPECT_EQ(a.start.facing, b.start.facing);
        EXPECT_EQ(a.start.pendingX, b.start.pendingX);
        EXPECT_EQ(a.start.pendingY, b.start.pendingY);
    }
    EXPECT_EQ(read.clockReads, written.clockReads);
    EXPECT_EQ(read.stepCount, written.stepCount);
    EXPECT_EQ(read.tracks, written.tracks);
    ASSERT_EQ(read.checkpoints.size(), written.checkpoints.size());
    for (std::size_t n = 0; n < read.checkpoints.size(); ++n)
    {
        EXPECT_EQ(read.checkpoints[n].step, written.checkpoints[n].step);
        EXPECT_EQ(read.checkpoints[n].hash, written.checkpoints[n].hash);
    }
    EXPECT_EQ(read.result, written.result);
    // The step times are taken out one by one with Next, in the order of the steps; 699 and 700
    // are the two sides of the change.
    std::vector<float> times;
    for (std::uint64_t step = 0; step < read.stepCount; ++step)
    {
        times.push_back(read.stepTimes.Next());
    }
    EXPECT_EQ(times.front(), 10.0f);
    EXPECT_EQ(times[699], 10.0f);
    EXPECT_EQ(times[700], 16.5f);
    EXPECT_EQ(times.back(), 16.5f);
}

// Every file a player might hand the game that is no replay of it: one line each, never a
// crash, nothing played.
TEST(ReplayFile, RefusesBadFilesWithOneLineEach)
{
    TempFolder folder;
    const std::string good = ReplayWriter::Encode(TwoRobotMatch());
    struct Case
    {
        std::string what;
        std::string bytes;
        std::string why;
    };
    // The name at the start of a replay is eight bytes long, so TFREP breaks off inside it and
    // gets another reason than a wrong name.
    std::vector<Case> cases = {
        {"empty", "", "an empty file, not a replay"},
        {"another game's", "PNG\x89 not at all", "not a replay of this game"},
        {"the name cut short", "TFREP", "cut short"},
    };
    // Every cut, from 10% to 90%, loses the check sum at the end, so the last bytes left are taken
    // for it and do not match.
    for (int tenth = 1; tenth < 10; ++tenth)
    {
        cases.push_back({"cut at " + std::to_string(tenth * 10) + "%",
                         good.substr(0, good.size() * static_cast<std::size_t>(tenth) / 10),
                         "damaged or cut short (its check sum does not match)"});
    }
    std::string flipped = good;
    // Toggles a single bit of the middle byte. The length stays the same, so it is left to the
    // check sum to notice.
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x10);
    cases.push_back(
        {"one bit changed", flipped, "damaged or cut short (its check sum does not match)"});
    // This recording and the two below are changed before they are encoded, so their check sums
    // fit and the contents themselves are what is refused.
    Recording older = TwoRobotMatch();
    older.gameVersion = "0.9.0";
    cases.push_back(
        {"another game version", ReplayWriter::Encode(older),
         "recorded by tinkerfell 0.9.0; this is tinkerfell " + ReplayWriter::GameVersion()});
    Recording endless = TwoRobotMatch();
    // The tracks still hold 1000 records, yet the expected reason is the limit: the step count is
    // judged before it is compared with the rest.
    endless.stepCount = 1ull << 40;
    cases.push_back({"2^40 steps", ReplayWriter::Encode(endless),
                     "1099511627776 steps, more than any match lasts (at most 8640000)"});
    Recording shortTrack = TwoRobotMatch();
    // One fewer than the records in each track, and the last checkpoint is at step 1000.
    shortTrack.stepCount = 999;
    cases.push_back({"steps that do not add up", ReplayWriter::Encode(shortTrack),
                     "damaged (its contents make no sense)"});
    for (const Case& c : cases)
    {
        const std::filesystem::path file = folder.Write(c.what + ".tfreplay", c.bytes);
        CapturedOutput output;
        Recording read;
        EXPECT_FALSE(ReplayReader::Load(file.string(), ReplayWriter::GameVersion(), read))
            << c.what;
        EXPECT_EQ(output.Text(), "Replay: " + file.string() + ": " + c.why + "; it is not played\n")
            << c.what;
        EXPECT_TRUE(read.lineUp.empty() && read.tracks.empty()) << c.what;
    }
}

namespace
{
// `bytes` with the format byte after the name set to `format` and `cut` bytes taken out
// after `from`, the check sum made to fit: what is read is the format itself.
std::string Reformatted(const std::string& bytes, std::uint8_t format, std::size_t from = 0,
                        std::size_t cut = 0)
{
    // The last 8 bytes are the check sum. The name fills bytes 0 to 7, so byte 8 is the format; it
    // is set before the erase, while its place is certain. By default nothing is cut.
    std::string body = bytes.substr(0, bytes.size() - 8);
    body[8] = static_cast<char>(format);
    body.erase(from, cut);
    StateHash sum;
    // The sum covers the whole body, name and format included, so it is taken after both changes.
    sum.Add(body);
    ByteWriter trailer;
    trailer.Fixed64(sum.Value());
    return body + trailer.Bytes();
}
} // namespace

TEST(ReplayFile, RefusesAFormatItDoesNotKnow)
{
    const std::string bytes = ReplayWriter::Encode(TwoRobotMatch());
    const std::string readable = "; this game reads formats " +
                                 std::to_string(ReplayWriter::OldestFormat) + " to " +
                                 std::to_string(ReplayWriter::FormatVersion);
    for (const int format : {ReplayWriter::FormatVersion + 1, ReplayWriter::OldestFormat - 1})
    {
        std::string why;
        EXPECT_TRUE(Refused(Reformatted(bytes, static_cast<std::uint8_t>(format)), why));
        EXPECT_EQ(why, "a replay of format " + std::to_string(format) + readable);
    }
}

TEST(ReplayFile, KeepsItsArenaAndReadsTheFormerFormatAsPlayedOnTheFirst)
{
    Recording match = TwoRobotMatch();
    match.arena = "Level3";
    const std::string bytes = ReplayWriter::Encode(match);
    Recording read;
    std::string why;
    ASSERT_TRUE(ReplayReader::Decode(bytes, ReplayWriter::GameVersion(), read, why)) << why;
    EXPECT_EQ(read.arena, "Level3");

    // The former format had no arena after the rules' hash: everything was played on the first.
    ByteWriter head;
    head.Text(match.gameVersion);
    head.Fixed64(match.rulesHash);
    ByteWriter arena;
    arena.Text(match.arena);
    // The arena starts after 9 bytes of name and format and the version and hash measured in
    // `head`. Cutting exactly its encoded length joins the line-up and all that follows to the
    // hash, so a wrong length would put every later field out of place.
    const std::string former = Reformatted(bytes, ReplayWriter::OldestFormat,
                                           9 + head.Bytes().size(), arena.Bytes().size());
    Recording old;
    ASSERT_TRUE(ReplayReader::Decode(former, ReplayWriter::GameVersion(), old, why)) << why;
    EXPECT_EQ(old.arena, "Level1");
    EXPECT_EQ(old.stepCount, read.stepCount);
    EXPECT_EQ(old.lineUp.size(), read.lineUp.size());
    EXPECT_EQ(old.result, read.result);
}

TEST(ReplayFile, RefusesAFolderAndAMissingFile)
{
    TempFolder folder;
    const struct
    {
        std::filesystem::path path;
        std::string why;
    } cases[] = {
        {folder.path, "Is a directory"},
        {folder.path / "gone.tfreplay", "no such file"},
    };
    // The folder exists but is no file, and at the other path there is nothing; each has to be
    // told by its own reason.
    for (const auto& c : cases)
    {
        CapturedOutput output;
        Recording read;
        EXPECT_FALSE(ReplayReader::Load(c.path.string(), ReplayWriter::GameVersion(), read));
        EXPECT_EQ(output.Text(),
                  "Replay: " + c.path.string() + ": " + c.why + "; it is not played\n");
    }
}
} // namespace
