// How long the game takes from its start to the first drawn menu frame with the shipped
// content and how much memory it holds in RAM then, and the most memory it holds over a
// whole scripted round.
#include "e2e/RoundScript.h"
#include "support/GameProcess.h"
#include "support/TempFolder.h"
#include "support/XDisplay.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <fstream>
#include <thread>

using namespace std::chrono_literals;

namespace
{
constexpr const char* Settings =
    "[Window]\nScreenWidth = 1280\nScreenHeight = 720\nFullscreen = 0\n";

// The yard's floor in the middle of the menu: the menu has drawn a frame.
bool MenuShown(XDisplay& x11, WindowId window)
{
    unsigned long rgb = 0;
    return x11.Pixel(window, 640, 400, rgb) && CloseTo(rgb, 44, 52, 72);
}

void StartupToMenu(benchmark::State& state)
{
    XDisplay x11;
    TempFolder folder;
    MakeGameFolder(folder.path, Settings);
    long residentKb = 0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        GameProcess game(folder.path);
        const WindowId window = x11.WaitForWindow("Tinkerfell", 20s);
        const auto deadline = start + 20s;
        while (window != 0 && !MenuShown(x11, window) &&
               std::chrono::steady_clock::now() < deadline)
        {
            std::this_thread::sleep_for(1ms);
        }
        const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(taken.count());
        if (window == 0 || !MenuShown(x11, window))
        {
            state.SkipWithError("the menu never showed");
        }
        residentKb = std::max(residentKb, game.ResidentKb());
        x11.TapKey(window, EscapeKeysym);
        game.Wait(20s);
    }
    state.counters["resident_MB_at_menu"] = static_cast<double>(residentKb) / 1024.0;
}
BENCHMARK(StartupToMenu)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void PeakMemoryOverARound(benchmark::State& state)
{
    XDisplay x11;
    TempFolder folder;
    // The round's script is timed for the window size the whole-program tests use.
    MakeGameFolder(folder.path,
                   "[Window]\nScreenWidth = 960\nScreenHeight = 540\nFullscreen = 0\n");
    std::ofstream(folder.path / "Config/Mice.txt", std::ios::binary) << RoundScript();
    long peakKb = 0;
    for (auto _ : state)
    {
        GameProcess game(folder.path);
        const WindowId window = x11.WaitForWindow("Tinkerfell", 20s);
        // The round is over (the match decided, the menu back) well within half a minute.
        for (int second = 0; second < 30 && game.Running(); ++second)
        {
            std::this_thread::sleep_for(1s);
            game.Output();
            peakKb = std::max(peakKb, game.PeakResidentKb());
        }
        if (game.Output().find("WaveManager") == std::string::npos)
        {
            state.SkipWithError("the match never started");
        }
        x11.TapKey(window, EscapeKeysym);
        game.Wait(20s);
    }
    state.counters["peak_resident_MB"] = static_cast<double>(peakKb) / 1024.0;
}
BENCHMARK(PeakMemoryOverARound)->Iterations(1)->Unit(benchmark::kSecond);
} // namespace

BENCHMARK_MAIN();
