#pragma once

#include "Core/SecondsClock.h"

#include <cstddef>
#include <vector>

// Hands the rules the seconds their recorded match read, in the same order.
class ReplayClock final : public SecondsClock
{
public:
    explicit ReplayClock(std::vector<long long> recorded) : reads(std::move(recorded)) {}
    // The next recorded value; once they are all read (a replay gone astray) the last again.
    long long Seconds() override;
    // Whether the rules asked for more values than the match did.
    bool Overrun() const { return overrun; }

private:
    std::vector<long long> reads;
    std::size_t next = 0;
    bool overrun = false;
};
