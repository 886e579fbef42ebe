// How evenly the game paces its frames: the start menu as the game runs it (the shipped
// content, a bot team for its key line, the game's own frame loop and frame limit) in a real
// 1280 x 720 window (and a small one). After a short settle every frame is recorded: the frame time
// the game's clock hands the menu, and the time between two frames reaching the X server; and what
// the frames cost in CPU time. Run under a virtual display: `xvfb-run -a -s "-screen 0
// 1920x1080x24"`.
#include "Core/ContentManager.h"
#include "Core/IniFile.h"
#include "GameWindow.h"
#include "QuietLog.h"
#include "app/Application.h"
#include "bots/BotSettings.h"
#include "bots/BotTeam.h"
#include "input/InputManager.h"
#include "menu/StartMeny.h"
#include "state/StateManager.h"
#include "support/FakeMouseKit.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/View.hpp>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <ctime>
#include <dlfcn.h>
#include <iostream>
#include <memory>
#include <numeric>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// Frames left out at the start: the first ones wait for the rasteriser's shaders.
constexpr int SettleFrames = 50;
constexpr int MeasuredFrames = 500;

double NowMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// The CPU time of the whole process, the software rasteriser's threads included.
double ProcessCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

// When each frame reached the X server; the window library presents through this call.
std::vector<double> presents;
} // namespace

// (X's display pointer and drawable id, without X's headers and their macros.) This
// definition stands in for the GL library's and hands the call on.
extern "C" void glXSwapBuffers(void* display, unsigned long drawable)
{
    using Swap = void (*)(void*, unsigned long);
    static const auto swap = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    swap(display, drawable);
    presents.push_back(NowMs());
}

namespace
{
struct Series
{
    std::vector<double> values;

    double Mean() const
    {
        return std::accumulate(values.begin(), values.end(), 0.0) /
               static_cast<double>(values.size());
    }
    double StdDev() const
    {
        const double mean = Mean();
        double sum = 0.0;
        for (double value : values)
        {
            sum += (value - mean) * (value - mean);
        }
        return std::sqrt(sum / static_cast<double>(values.size()));
    }
    double Percentile(double share) const
    {
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        const auto rank =
            static_cast<std::size_t>(std::ceil(share * static_cast<double>(sorted.size())));
        return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
    }
    double Max() const { return *std::max_element(values.begin(), values.end()); }
};

// The start menu, recording the frame time of each of its drawn frames (its steps of the
// rules are 10 ms each whatever the frames take); it closes the window once it has drawn all
// of them.
class TimedMenu : public StartMeny
{
public:
    TimedMenu(BotTeam& team, Series& frameTimes, double& cpuMsPerFrame)
        : StartMeny(&team), times(frameTimes), cpuPerFrame(cpuMsPerFrame)
    {
    }

    void Draw(float frameTime) override
    {
        StartMeny::Draw(frameTime);
        if (frame == SettleFrames)
        {
            presents.clear();
            cpuAtStart = ProcessCpuMs();
        }
        if (frame > SettleFrames)
        {
            times.values.push_back(frameTime);
        }
        if (++frame > SettleFrames + MeasuredFrames)
        {
            cpuPerFrame = (ProcessCpuMs() - cpuAtStart) / MeasuredFrames;
            window->close();
        }
    }

private:
    Series& times;
    double& cpuPerFrame;
    double cpuAtStart = 0.0;
    int frame = 0;
};

void Report(benchmark::State& state, const std::string& name, const Series& series)
{
    state.counters[name + "_mean_ms"] = series.Mean();
    state.counters[name + "_sd_ms"] = series.StdDev();
    state.counters[name + "_p99_ms"] = series.Percentile(0.99);
    state.counters[name + "_max_ms"] = series.Max();
}

void MenuPacing(benchmark::State& state, unsigned width, unsigned height)
{
    auto window = OpenGameWindow(width, height);
    if (!window)
    {
        state.SkipWithError("the game window could not be opened");
        return;
    }
    auto quiet = std::make_unique<QuietLog>();
    ContentManager content;
    Application::LoadContent(content, *window);
    InputManager input(std::make_unique<FakeMouseKit>(std::vector<std::string>{"bench mouse"}));
    input.Init();
    std::ostringstream problems;
    BotTeam bots(input, BotSettings::Read(IniFile(), problems), 19);
    quiet.reset();
    for (auto _ : state)
    {
        Series frameTimes;
        double cpuPerFrame = 0.0;
        StateManager manager(*window, content, input);
        manager.SetFrameLimit(Application::FrameLimit);
        manager.RequestState(std::make_unique<TimedMenu>(bots, frameTimes, cpuPerFrame));
        const double start = NowMs();
        manager.Run();
        state.SetIterationTime((NowMs() - start) / 1000.0);
        Series presented;
        for (std::size_t n = 1; n < presents.size(); ++n)
        {
            presented.values.push_back(presents[n] - presents[n - 1]);
        }
        Report(state, "frame", frameTimes);
        Report(state, "present", presented);
        state.counters["fps"] = 1000.0 / frameTimes.Mean();
        // What a frame costs the machine, which a busy machine changes less than the times.
        state.counters["cpu_per_frame_ms"] = cpuPerFrame;
    }
}
// The game's size, and a small window whose frames fit into the limit on a slow machine too,
// which shows the pacing apart from the drawing.
BENCHMARK_CAPTURE(MenuPacing, 1280x720, 1280u, 720u)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(MenuPacing, 320x180, 320u, 180u)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (chdir(TF_GAME_DIR) != 0)
    {
        std::cerr << "The game folder " << TF_GAME_DIR << " is missing: build game_content.\n";
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
