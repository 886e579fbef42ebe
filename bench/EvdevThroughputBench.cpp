// Sixteen gaming mice at 8,000 reports a second each, through the evdev backend and the
// input manager, in the game's 10 ms frames. Each mouse is a pipe carrying the records
// its kernel node would (REL_X, REL_Y, SYN_REPORT per report), fed by one thread that
// keeps the rate exactly. Per frame it measures the main thread's time in the input
// manager's Update (its own CPU time and the wall time), the events applied, and the
// backlog: reports written but not yet in the mice's records when the frame's Update is
// done. At the end every report written must have reached the records.
#include "Percentiles.h"
#include "input/InputManager.h"
#include "input/mousekit/EvdevBackend.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <linux/input.h>
#include <memory>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
constexpr int MouseCount = 16;
constexpr long ReportsPerSecond = 8000;
constexpr int Frames = 1000;
constexpr auto FrameLength = std::chrono::milliseconds(10);
// Each report moves its mouse 1 count right and 2 down, so the records' sums count them.
constexpr int StepX = 1;
constexpr int StepY = 2;

using Clock = std::chrono::steady_clock;

double CpuMicroseconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) * 1e-3;
}

double ThreadCpuMicroseconds()
{
    return CpuMicroseconds(CLOCK_THREAD_CPUTIME_ID);
}

std::vector<char> Reports(std::size_t count)
{
    std::vector<input_event> records(count * 3);
    for (std::size_t report = 0; report < count; ++report)
    {
        records[report * 3] = {{}, EV_REL, REL_X, StepX};
        records[report * 3 + 1] = {{}, EV_REL, REL_Y, StepY};
        records[report * 3 + 2] = {{}, EV_SYN, SYN_REPORT, 0};
    }
    const char* bytes = reinterpret_cast<const char*>(records.data());
    return std::vector<char>(bytes, bytes + records.size() * sizeof(input_event));
}

// Writes every mouse's reports as they fall due, until told to stop.
class Feeder
{
public:
    Feeder(std::vector<int> pipes, std::chrono::microseconds step)
        : writers(std::move(pipes)), chunk(Reports(256)), feedStep(step)
    {
    }
    ~Feeder()
    {
        running = false;
        if (thread.joinable())
        {
            thread.join();
        }
        for (const int fd : writers)
        {
            close(fd);
        }
    }

    void Start() { thread = std::thread(&Feeder::Run, this); }
    void Stop()
    {
        running = false;
        thread.join();
    }
    long Written() const { return written.load(); }
    double CpuMicroseconds() const { return cpu.load(); }

private:
    void Run()
    {
        const Clock::time_point start = Clock::now();
        std::vector<long> sent(writers.size(), 0);
        for (Clock::time_point next = start; running; next += feedStep)
        {
            std::this_thread::sleep_until(next);
            const auto elapsed =
                std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
            const long due = elapsed.count() * ReportsPerSecond / 1000000;
            for (std::size_t mouse = 0; mouse < writers.size(); ++mouse)
            {
                Send(mouse, due - sent[mouse]);
                sent[mouse] = due;
            }
        }
        cpu = ThreadCpuMicroseconds();
    }

    void Send(std::size_t mouse, long reports)
    {
        constexpr long ChunkReports = 256;
        while (reports > 0)
        {
            const long now = std::min(reports, ChunkReports);
            const std::size_t bytes = static_cast<std::size_t>(now) * 3 * sizeof(input_event);
            std::size_t done = 0;
            while (done < bytes)
            {
                const ssize_t wrote = write(writers[mouse], chunk.data() + done, bytes - done);
                done += wrote > 0 ? static_cast<std::size_t>(wrote) : 0;
            }
            reports -= now;
            written += now;
        }
    }

    std::vector<int> writers;
    std::vector<char> chunk;
    std::atomic<bool> running{true};
    std::chrono::microseconds feedStep;
    std::atomic<long> written{0};
    std::atomic<double> cpu{0};
    std::thread thread;
};

long Applied(InputManager& input)
{
    long sum = 0;
    for (int mouse = 0; mouse < MouseCount; ++mouse)
    {
        sum += input.GetMouse(mouse)->x / StepX;
    }
    return sum;
}

void EvdevSixteenMiceAt8kHz(benchmark::State& state)
{
    for (auto _ : state)
    {
        std::vector<EvdevBackend::OpenedMouse> mice;
        std::vector<int> writers;
        for (int mouse = 0; mouse < MouseCount; ++mouse)
        {
            int ends[2];
            if (pipe2(ends, O_CLOEXEC) != 0)
            {
                state.SkipWithError("no pipe");
                return;
            }
            fcntl(ends[0], F_SETFL, O_NONBLOCK);
            mice.push_back({ends[0], "Mouse " + std::to_string(mouse)});
            writers.push_back(ends[1]);
        }
        InputManager input(std::make_unique<EvdevBackend>(std::move(mice)));
        if (!input.Init())
        {
            state.SkipWithError("the backend took no mouse");
            return;
        }
        Feeder feeder(writers, std::chrono::microseconds(state.range(0)));
        const double processStart = CpuMicroseconds(CLOCK_PROCESS_CPUTIME_ID);
        const double mainStart = ThreadCpuMicroseconds();
        std::vector<double> cpu;
        std::vector<double> wall;
        std::vector<double> events;
        std::vector<double> backlog;
        feeder.Start();
        long before = 0;
        Clock::time_point frame = Clock::now();
        for (int count = 0; count < Frames; ++count)
        {
            frame += FrameLength;
            std::this_thread::sleep_until(frame);
            const double cpuStart = ThreadCpuMicroseconds();
            const Clock::time_point wallStart = Clock::now();
            input.Update();
            wall.push_back(
                std::chrono::duration<double, std::micro>(Clock::now() - wallStart).count());
            cpu.push_back(ThreadCpuMicroseconds() - cpuStart);
            const long applied = Applied(input);
            events.push_back(static_cast<double>(applied - before) * 2);
            backlog.push_back(static_cast<double>(feeder.Written() - applied));
            before = applied;
        }
        feeder.Stop();
        // The reading thread's share: the process's time but the main thread's and the
        // feeder's.
        const double readerCpu = CpuMicroseconds(CLOCK_PROCESS_CPUTIME_ID) - processStart -
                                 (ThreadCpuMicroseconds() - mainStart) - feeder.CpuMicroseconds();
        // What is still on its way arrives; nothing may be missing.
        const long written = feeder.Written();
        for (const Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
             Applied(input) < written && Clock::now() < deadline;)
        {
            input.Update();
            std::this_thread::yield();
        }
        if (Applied(input) != written)
        {
            state.SkipWithError("reports were lost");
            return;
        }
        state.counters["main_cpu_us_mean"] = Mean(cpu);
        state.counters["main_cpu_us_p99"] = Percentile(cpu, 0.99);
        state.counters["main_wall_us_mean"] = Mean(wall);
        state.counters["main_wall_us_p99"] = Percentile(wall, 0.99);
        state.counters["events_per_frame"] = Mean(events);
        state.counters["backlog_reports_max"] = *std::max_element(backlog.begin(), backlog.end());
        state.counters["backlog_reports_mean"] = Mean(backlog);
        // Frames that ended with more than a frame's worth of reports still on their way.
        const double frameOfReports = MouseCount * ReportsPerSecond / 100.0;
        state.counters["frames_behind"] = static_cast<double>(
            std::count_if(backlog.begin(), backlog.end(),
                          [&](double reports) { return reports > frameOfReports; }));
        state.counters["reader_cpu_us_per_frame"] = readerCpu / Frames;
        state.counters["feeder_cpu_us_per_frame"] = feeder.CpuMicroseconds() / Frames;
        state.counters["reports_written"] = static_cast<double>(written);
        state.counters["rate_per_mouse"] =
            static_cast<double>(written) / MouseCount / (static_cast<double>(Frames) * 0.01);
    }
}
// The feeder writes every mouse's due reports each millisecond, or each report on its own
// (every 125 µs), as a real mouse's kernel node delivers them.
BENCHMARK(EvdevSixteenMiceAt8kHz)
    ->ArgName("feed_step_us")
    ->Arg(1000)
    ->Arg(125)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
} // namespace

BENCHMARK_MAIN();
