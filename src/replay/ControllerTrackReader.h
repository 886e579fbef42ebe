#pragma once

#include "replay/ByteReader.h"
#include "replay/ControllerTrack.h"

#include <cstdint>
#include <string>

// Plays a ControllerTrack back step by step.
class ControllerTrackReader
{
public:
    // Reads `bytes`, which must outlive the reader.
    explicit ControllerTrackReader(const std::string& bytes);

    // The record after the next step; false once the track is over (or damaged).
    bool Next(ControllerSample& sample);

    // Whether `bytes` is a well-formed track of exactly `steps` steps; runs are counted, not
    // played, so a long match is checked as fast as a short one.
    static bool Holds(const std::string& bytes, std::uint64_t steps);

private:
    bool ReadRun();

    ByteReader reader;
    ControllerTrack::Change change;
    std::uint64_t left = 0; // steps left in the current run
    ControllerSample record;
};
