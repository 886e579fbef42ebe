// Feeds arbitrary bytes to the replay reader: a file it takes must play back through the
// replay's mouse source without an event for a controller the match did not have, nor a
// motion of 0, and must read again the same once written. Each input is read as it is and
// with its last eight bytes replaced by the check sum of the rest, so that mutations get
// past the sum into the fields.
#include "input/mousekit/MouseEvent.h"
#include "replay/ReplayBackend.h"
#include "replay/ReplayReader.h"
#include "replay/ReplayWriter.h"
#include "replay/StateHash.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
// Enough steps to play every kind of run; a day-long match would only take longer.
constexpr std::uint64_t MostStepsPlayed = 20000;

void PlayBack(const Recording& recording)
{
    ReplayBackend backend(recording);
    const int controllers = backend.Init();
    const std::uint64_t steps = std::min(recording.stepCount, MostStepsPlayed);
    for (std::uint64_t step = 0; step < steps; ++step)
    {
        MouseEvent event;
        while (backend.Poll(event))
        {
            const bool known = std::any_of(recording.lineUp.begin(), recording.lineUp.end(),
                                           [&event](const LineUpEntry& robot)
                                           { return robot.controller == event.device; });
            if (!known || event.device >= controllers ||
                (event.kind == MouseEventKind::RelativeMotion && event.value == 0))
            {
                std::abort();
            }
        }
    }
}

std::string WithFreshSum(const std::string& bytes)
{
    const std::string body = bytes.substr(0, bytes.size() - std::min<std::size_t>(8, bytes.size()));
    StateHash sum;
    sum.Add(body);
    std::string trailer;
    for (int shift = 0; shift < 64; shift += 8)
    {
        trailer.push_back(static_cast<char>((sum.Value() >> shift) & 0xffu));
    }
    return body + trailer;
}

void Read(const std::string& bytes)
{
    Recording recording;
    std::string why;
    if (!ReplayReader::Decode(bytes, ReplayWriter::GameVersion(), recording, why))
    {
        if (why.empty() || why.find('\n') != std::string::npos)
        {
            std::abort();
        }
        return;
    }
    PlayBack(recording);
    Recording again;
    if (!ReplayReader::Decode(ReplayWriter::Encode(recording), ReplayWriter::GameVersion(), again,
                              why) ||
        again.tracks != recording.tracks || again.stepCount != recording.stepCount)
    {
        std::abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    Read(bytes);
    Read(WithFreshSum(bytes));
    return 0;
}
