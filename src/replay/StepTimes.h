#pragma once

#include "replay/ByteReader.h"
#include "replay/ByteWriter.h"

#include <cstdint>
#include <vector>

// The milliseconds each step of a match was given, in runs of equal ones: at a steady
// 10 ms a whole match takes a few bytes.
class StepTimes
{
public:
    void Append(float milliseconds);
    std::uint64_t Count() const { return count; }
    void Write(ByteWriter& out) const;
    // Reads the runs of exactly `steps` steps, each time above 0 and at most a second.
    bool Read(ByteReader& in, std::uint64_t steps);

    // The time of the next step played back; the last one's once they are all played.
    float Next();

private:
    struct Run
    {
        std::uint64_t length = 0;
        float milliseconds = 0.0f;
    };

    std::vector<Run> runs;
    std::uint64_t count = 0;
    std::size_t playing = 0;       // the run the next step is in
    std::uint64_t playedInRun = 0; // steps of it played
};
