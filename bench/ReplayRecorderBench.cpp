// What recording costs the main thread: one step of eight robots' controllers, and how
// large a two-minute match of eight robots comes out when every hand moves in every step.
#include "input/MouseState.h"
#include "replay/ReplayRecorder.h"
#include "replay/ReplayWriter.h"

#include <benchmark/benchmark.h>
#include <random>
#include <vector>

namespace
{
constexpr int Robots = 8;
constexpr int TwoMinutes = 12000; // steps of 10 ms

// Eight hands: each moves by up to `reach` counts a step, and clicks now and then.
class Hands
{
public:
    explicit Hands(int handReach) : reach(handReach)
    {
        for (int n = 0; n < Robots; ++n)
        {
            records.emplace_back(n, "hand");
        }
    }
    void Move()
    {
        std::uniform_int_distribution<int> motion(-reach, reach);
        for (MouseState& record : records)
        {
            record.x += motion(random);
            record.y += motion(random);
            if (random() % 50 == 0)
            {
                record.left = !record.left;
            }
        }
    }
    std::vector<const MouseState*> Records() const
    {
        std::vector<const MouseState*> pointers;
        for (const MouseState& record : records)
        {
            pointers.push_back(&record);
        }
        return pointers;
    }

private:
    int reach;
    std::vector<MouseState> records;
    std::mt19937 random{3};
};

std::vector<LineUpEntry> LineUp()
{
    std::vector<LineUpEntry> lineUp(Robots);
    for (int n = 0; n < Robots; ++n)
    {
        lineUp[static_cast<std::size_t>(n)].controller = n;
        lineUp[static_cast<std::size_t>(n)].playerNumber = n;
    }
    return lineUp;
}

// Main-thread time of one recorded step of a match: the controllers' records and, every
// hundredth step, the checkpoint. The hands move outside the timing.
void RecordStep(benchmark::State& state)
{
    Hands hands(static_cast<int>(state.range(0)));
    ReplayRecorder recorder(1);
    recorder.Begin(LineUp(), hands.Records());
    for (auto _ : state)
    {
        state.PauseTiming();
        hands.Move();
        state.ResumeTiming();
        recorder.RecordStep(10.0f);
        if (recorder.CheckpointDue())
        {
            recorder.RecordCheckpoint(recorder.Steps());
        }
    }
}
BENCHMARK(RecordStep)->Arg(2)->Arg(40)->Arg(400)->Unit(benchmark::kMicrosecond);

// The file of a two-minute match of eight robots whose hands never rest.
void TwoMinuteMatchFile(benchmark::State& state)
{
    std::size_t bytes = 0;
    for (auto _ : state)
    {
        Hands hands(static_cast<int>(state.range(0)));
        ReplayRecorder recorder(1);
        recorder.Begin(LineUp(), hands.Records());
        for (int step = 0; step < TwoMinutes; ++step)
        {
            hands.Move();
            recorder.RecordStep(10.0f);
        }
        bytes = ReplayWriter::Encode(recorder.Finish("Player Green victorious")).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["KB"] = static_cast<double>(bytes) / 1000.0;
}
BENCHMARK(TwoMinuteMatchFile)->Arg(2)->Arg(40)->Arg(400)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
