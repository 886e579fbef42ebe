#pragma once

#include "replay/ByteWriter.h"
#include "replay/ControllerSample.h"

#include <cstdint>
#include <string>

// One controller's steps in a recording, each as its change from the step before (the
// totals' differences and the button levels), steps that change alike in runs: a robot
// pushed steadily, or at rest, costs a few bytes however long.
//
// A run: one byte (bits 0-2 left, right, connected; bits 3-4 the motion: 0 none, 1 small,
// 2 any; bit 5 whether the wheel turns; bits 6-7 the run's length 1-3, or 0 when the length
// follows as a whole number); then a small motion as one byte (x + 8 in the low four bits,
// y + 8 in the high four, each -8 to 7) or any motion as two signed numbers; then the
// wheel's turn as a signed number.
class ControllerTrack
{
public:
    // The steps begin from a record at these totals.
    explicit ControllerTrack(ControllerSample start = {});

    void Append(const ControllerSample& sample);
    // The record is at `sample` without a step of the match: the next step's change starts
    // from there, so what the controller did meanwhile is no part of the recording.
    void Skip(const ControllerSample& sample) { last = sample; }
    // The steps so far, encoded.
    std::string Bytes() const;

    // What one run of steps does to the record each step.
    struct Change
    {
        std::int32_t dx = 0;
        std::int32_t dy = 0;
        std::int32_t dwheel = 0;
        bool left = false;
        bool right = false;
        bool connected = true;

        bool operator==(const Change& other) const
        {
            return dx == other.dx && dy == other.dy && dwheel == other.dwheel &&
                   left == other.left && right == other.right && connected == other.connected;
        }
    };
    static void WriteRun(ByteWriter& out, const Change& change, std::uint64_t length);

private:
    ControllerSample last;
    Change running;
    std::uint64_t runLength = 0;
    ByteWriter done;
};
