// How many mouse reports the XInput2 path delivers under Xvfb, and what reading them costs
// the main thread in each 10 ms frame: virtual mice on an X server of the benchmark's own
// are moved through XTEST from a feeder thread with a display connection of its own, while
// the main thread runs frames of the input manager's update over the XInput2 backend.
#include "input/InputManager.h"
#include "input/mousekit/XInput2Backend.h"
#include "support/PrivateXServer.h"
#include "support/VirtualMice.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput.h>
#include <X11/extensions/XTest.h>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto FrameLength = 10ms;

// Moves the mice by one count each report, to and fro, at a set rate per mouse or (rate 0)
// as fast as the X server takes the requests.
class Feeder
{
public:
    Feeder(const std::string& displayName, const std::vector<int>& deviceIds, int ratePerMouse)
        : display(XOpenDisplay(displayName.c_str())), rate(ratePerMouse)
    {
        for (int id = 0; display && id < static_cast<int>(deviceIds.size()); ++id)
        {
            if (XDevice* device =
                    XOpenDevice(display, static_cast<XID>(deviceIds[static_cast<std::size_t>(id)])))
            {
                devices.push_back(device);
            }
        }
        if (!devices.empty())
        {
            thread = std::thread([this] { Run(); });
        }
    }

    ~Feeder()
    {
        Stop();
        for (XDevice* device : devices)
        {
            XCloseDevice(display, device);
        }
        if (display)
        {
            XCloseDisplay(display);
        }
    }

    Feeder(const Feeder&) = delete;
    Feeder& operator=(const Feeder&) = delete;

    bool Ready() const { return !devices.empty(); }
    long Sent() const { return sent.load(); }

    void Stop()
    {
        stop = true;
        if (thread.joinable())
        {
            thread.join();
        }
    }

private:
    void Run()
    {
        const auto start = Clock::now();
        long count = 0;
        while (!stop)
        {
            const std::chrono::duration<double> elapsed = Clock::now() - start;
            const long due = rate > 0 ? static_cast<long>(elapsed.count() * rate *
                                                          static_cast<double>(devices.size()))
                                      : count + 256;
            for (; count < due; ++count)
            {
                Report(count);
            }
            // The round trip keeps the requests from piling up in our own buffer, and tells
            // what the server has taken.
            XSync(display, False);
            sent = count;
            if (rate > 0)
            {
                std::this_thread::sleep_for(1ms);
            }
        }
    }

    void Report(long count)
    {
        const auto mouse = static_cast<std::size_t>(count) % devices.size();
        const long round = count / static_cast<long>(devices.size());
        int axes[2] = {round % 2 == 0 ? 1 : -1, 0};
        XTestFakeDeviceMotionEvent(display, devices[mouse], True, 0, axes, 2, CurrentTime);
    }

    Display* display;
    std::vector<XDevice*> devices;
    int rate;
    std::atomic<bool> stop{false};
    std::atomic<long> sent{0};
    std::thread thread;
};

// The backend as the game reads it, counting the motion reports that come through.
class CountingBackend : public MouseBackend
{
public:
    CountingBackend(std::unique_ptr<MouseBackend> backend, long& reports)
        : inner(std::move(backend)), counted(reports)
    {
    }

    int Init() override { return inner->Init(); }
    std::string DeviceName(int device) const override { return inner->DeviceName(device); }
    bool Poll(MouseEvent& event) override
    {
        const bool polled = inner->Poll(event);
        counted += polled && event.kind == MouseEventKind::RelativeMotion ? 1 : 0;
        return polled;
    }
    void Quit() override { inner->Quit(); }
    std::string Diagnosis() const override { return inner->Diagnosis(); }

private:
    std::unique_ptr<MouseBackend> inner;
    long& counted; // the benchmark's, which outlives the input manager
};

// Arguments: the number of virtual mice, the reports per second each is moved with (0: as
// fast as the X server takes them). Each iteration is one 10 ms frame; its time is the
// main thread's input update.
void XInput2Frames(benchmark::State& state)
{
    const int miceCount = static_cast<int>(state.range(0));
    const int rate = static_cast<int>(state.range(1));
    PrivateXServer server;
    VirtualMice mice(miceCount, "bench");
    if (!server.Running() || !mice.Ready())
    {
        state.SkipWithError("no X server with that many virtual mice");
        return;
    }
    long delivered = 0;
    InputManager input(
        std::make_unique<CountingBackend>(std::make_unique<XInput2Backend>(true), delivered));
    if (!input.Init())
    {
        state.SkipWithError("the XInput2 backend found no mouse");
        return;
    }
    std::vector<int> ids;
    for (int mouse = 0; mouse < miceCount; ++mouse)
    {
        ids.push_back(mice.XId(mouse));
    }
    Feeder feeder(server.Display(), ids, rate);
    if (!feeder.Ready())
    {
        state.SkipWithError("the feeder cannot drive the mice");
        return;
    }

    double longestFrame = 0.0;
    const auto start = Clock::now();
    auto frameEnd = start;
    for (auto _ : state)
    {
        frameEnd += FrameLength;
        std::this_thread::sleep_until(frameEnd);
        const auto before = Clock::now();
        input.Update();
        const std::chrono::duration<double> taken = Clock::now() - before;
        state.SetIterationTime(taken.count());
        longestFrame = std::max(longestFrame, taken.count());
    }
    const std::chrono::duration<double> wall = Clock::now() - start;
    const long sent = feeder.Sent();
    feeder.Stop();

    state.counters["sent/s"] = static_cast<double>(sent) / wall.count();
    state.counters["delivered/s"] = static_cast<double>(delivered) / wall.count();
    // Reports the server had taken but the game had not read when the frames ended; one
    // frame's worth is still on its way.
    state.counters["backlog"] = static_cast<double>(std::max(0L, sent - delivered));
    state.counters["longest_frame_ms"] = longestFrame * 1000.0;
}
BENCHMARK(XInput2Frames)
    ->ArgNames({"mice", "rate"})
    ->Args({4, 100})
    ->Args({4, 1000})
    ->Args({4, 8000})
    ->Args({4, 0})
    ->Args({8, 1000})
    ->Args({8, 8000})
    ->Args({8, 0})
    ->Args({16, 0})
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
