#pragma once

#include "Core/SecondsClock.h"

#include <vector>

// The wall clock, keeping every value the rules read of it for the recording: the seeds
// then come out the same in a replay whatever the rate the match was drawn at.
class RecordingClock final : public SecondsClock
{
public:
    explicit RecordingClock(SecondsClock& wallClock = SecondsClock::Wall()) : wall(wallClock) {}
    long long Seconds() override;
    const std::vector<long long>& Reads() const { return reads; }

private:
    SecondsClock& wall;
    std::vector<long long> reads;
};
