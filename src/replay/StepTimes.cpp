/*
 * Stores step times as runs of equal values and plays them back. Append lengthens the last run or
 * opens a new one, Write and Read carry the runs through a file, and Next walks them with its own
 * position, apart from the count.
 */
#include "replay/StepTimes.h"

#include <cmath>

namespace
{
constexpr float LongestStep = 1000.0f;
}

void StepTimes::Append(float milliseconds)
{
    ++count;
    // Times of 10, 10, 10 and 20 become two runs, of lengths 3 and 1.
    if (!runs.empty() && runs.back().milliseconds == milliseconds)
    {
        ++runs.back().length;
        return;
    }
    runs.push_back(Run{1, milliseconds});
}

void StepTimes::Write(ByteWriter& out) const
{
    out.Whole(runs.size());
    for (const Run& run : runs)
    {
        out.Whole(run.length);
        out.Float(run.milliseconds);
    }
}

bool StepTimes::Read(ByteReader& in, std::uint64_t steps)
{
    runs.clear();
    count = 0;
    std::uint64_t runCount = 0;
    // A run holds at least one step, so more runs than steps means bad data; this also bounds the
    // loop.
    if (!in.Whole(runCount) || runCount > steps)
    {
        return false;
    }
    for (std::uint64_t n = 0; n < runCount; ++n)
    {
        Run run;
        // count never exceeds steps here, so the subtraction cannot wrap, whereas count +
        // run.length could overflow on a huge length.
        if (!in.Whole(run.length) || !in.Float(run.milliseconds) || run.length == 0 ||
            run.length > steps - count || !std::isfinite(run.milliseconds) ||
            run.milliseconds <= 0.0f || run.milliseconds > LongestStep)
        {
            return false;
        }
        count += run.length;
        runs.push_back(run);
    }
    return count == steps;
}

float StepTimes::Next()
{
    if (runs.empty())
    {
        return 0.0f;
    }
    // A finished run is left when the next step is asked for, not when its last step is handed
    // out.
    if (playing < runs.size() && playedInRun == runs[playing].length)
    {
        ++playing;
        playedInRun = 0;
    }
    if (playing >= runs.size())
    {
        return runs.back().milliseconds;
    }
    ++playedInRun;
    return runs[playing].milliseconds;
}
