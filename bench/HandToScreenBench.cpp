// How long a player's hand takes to reach the screen: the built game runs in a 1280 x 720
// window on an X server of the benchmark's own, reading a virtual mouse through its XInput2
// backend. The mouse joins a robot in the start menu's yard; then, again and again, the
// benchmark pushes the mouse sideways through XTEST and watches a small area of the window
// around the robot until the first frame on the X server in which the robot has moved.
#include "support/GameProcess.h"
#include "support/PrivateXServer.h"
#include "support/TempFolder.h"
#include "support/VirtualMice.h"
#include "support/XDisplay.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace
{
using Clock = std::chrono::steady_clock;

constexpr int WindowWidth = 1280;
constexpr int WindowHeight = 720;
constexpr double FrameMs = 10.0;
// A push that sends the ball off at its top speed: about 7 view units, nearly 5 pixels of
// this window, in its first frame.
constexpr int PushCounts = 175;
// The robot counts as moved once its middle is this many pixels further along the push.
constexpr double MovedPixels = 2.0;
// Between pushes the ball coasts nearly to rest (it sheds 2 % of its speed a frame), which
// leaves it well short of idling out of the yard (after 5 s).
constexpr auto Settle = 1500ms;
// The watched area around the robot, in window pixels.
constexpr int AreaWidth = 200;
constexpr int AreaHeight = 120;
int pushes = 150;
// The game to time; the built one unless named.
std::filesystem::path game = BuiltGame();

struct Area
{
    int x = 0;
    int y = 0;
    int width = WindowWidth;
    int height = WindowHeight;
};

// The colour of the first robot to join (green): its ball and its ring.
bool RobotPixel(unsigned long rgb)
{
    const auto near = [](unsigned long channel, int wanted)
    { return std::abs(static_cast<int>(channel & 0xFF) - wanted) <= 40; };
    return near(rgb >> 16, 72) && near(rgb >> 8, 241) && near(rgb, 4);
}

// Reads areas of the game's window straight from the X server, on a connection of its own.
class ScreenWatch
{
public:
    ScreenWatch(const std::string& displayName, WindowId gameWindow)
        : display(XOpenDisplay(displayName.c_str())), window(gameWindow)
    {
    }
    ~ScreenWatch()
    {
        if (display)
        {
            XCloseDisplay(display);
        }
    }
    ScreenWatch(const ScreenWatch&) = delete;
    ScreenWatch& operator=(const ScreenWatch&) = delete;

    // The middle of the robot's pixels within the area, or none when it shows none there.
    std::optional<std::pair<double, double>> Robot(const Area& area)
    {
        XImage* image =
            display ? XGetImage(display, window, area.x, area.y, static_cast<unsigned>(area.width),
                                static_cast<unsigned>(area.height), AllPlanes, ZPixmap)
                    : nullptr;
        if (!image)
        {
            return std::nullopt;
        }
        double sumX = 0.0;
        double sumY = 0.0;
        int count = 0;
        for (int y = 0; y < area.height; ++y)
        {
            for (int x = 0; x < area.width; ++x)
            {
                if (RobotPixel(XGetPixel(image, x, y)))
                {
                    sumX += x;
                    sumY += y;
                    ++count;
                }
            }
        }
        XDestroyImage(image);
        if (count < 20)
        {
            return std::nullopt;
        }
        return std::pair{area.x + sumX / count, area.y + sumY / count};
    }

private:
    Display* display;
    WindowId window;
};

Area AreaAround(std::pair<double, double> middle)
{
    Area area{static_cast<int>(middle.first) - AreaWidth / 2,
              static_cast<int>(middle.second) - AreaHeight / 2, AreaWidth, AreaHeight};
    area.x = std::clamp(area.x, 0, WindowWidth - AreaWidth);
    area.y = std::clamp(area.y, 0, WindowHeight - AreaHeight);
    return area;
}

double Percentile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    const auto rank =
        static_cast<std::size_t>(std::ceil(share * static_cast<double>(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

// The milliseconds from one push to the first frame that shows the robot moved along it,
// or none when no such frame came within half a second.
std::optional<double> TimePush(ScreenWatch& screen, VirtualMice& mice, const Area& area,
                               double startX, int direction)
{
    const Clock::time_point pushed = Clock::now();
    mice.Move(0, direction * PushCounts, 0);
    while (Clock::now() - pushed < 500ms)
    {
        const auto robot = screen.Robot(area);
        // The moment the capture came back: the frame was on the server by then.
        const Clock::time_point seen = Clock::now();
        if (robot && (robot->first - startX) * direction >= MovedPixels)
        {
            return std::chrono::duration<double, std::milli>(seen - pushed).count();
        }
    }
    return std::nullopt;
}

void HandToScreen(benchmark::State& state)
{
    PrivateXServer server;
    VirtualMice mice(1, "hand");
    if (!server.Running() || !mice.Ready())
    {
        state.SkipWithError("no X server of its own with a virtual mouse");
        return;
    }
    TempFolder folder;
    MakeGameFolder(folder.path, "[Window]\nScreenWidth = " + std::to_string(WindowWidth) +
                                    "\nScreenHeight = " + std::to_string(WindowHeight) +
                                    "\nFullscreen = 0\n");
    folder.Write("Config/MouseKit.ini", "[MouseKit]\nBackend = xinput2\nVirtualDevices = 1\n");
    GameCommand command = InGameFolder(folder.path);
    command.executable = game;
    GameProcess running(command);
    XDisplay x11;
    const WindowId window = x11.WaitForWindow("Tinkerfell", 20s);
    if (window == 0 || !x11.ShowsMenu(window, 20s))
    {
        state.SkipWithError("the menu never showed");
        return;
    }
    ScreenWatch screen(server.Display(), window);
    // A sideways push joins the robot.
    mice.Move(0, 10, 0);
    const bool joined = WaitFor([&] { return screen.Robot(Area{}).has_value(); }, 20s);
    std::mt19937 random(19);
    std::uniform_int_distribution<int> phase(0, 9999);
    std::vector<double> latencies;
    int missed = 0;
    for (auto _ : state)
    {
        for (int push = 0; joined && push < pushes; ++push)
        {
            // Pushes land at any moment of the game's frame.
            std::this_thread::sleep_for(Settle + std::chrono::microseconds(phase(random)));
            const auto robot = screen.Robot(Area{});
            if (!robot)
            {
                break;
            }
            // Towards the middle of the yard, so that the robot stays in it.
            const int direction = robot->first < WindowWidth / 2 ? 1 : -1;
            const Area area = AreaAround(*robot);
            const auto start = screen.Robot(area);
            const auto latency =
                start ? TimePush(screen, mice, area, start->first, direction) : std::nullopt;
            if (latency)
            {
                latencies.push_back(*latency);
            }
            else
            {
                ++missed;
            }
        }
        if (latencies.empty())
        {
            state.SkipWithError("the robot never joined or never moved");
            break;
        }
        state.SetIterationTime(Percentile(latencies, 0.5) / 1000.0);
    }
    x11.TapKey(window, EscapeKeysym);
    running.Wait(20s);
    if (latencies.empty())
    {
        return;
    }
    state.counters["p50_ms"] = Percentile(latencies, 0.5);
    state.counters["p99_ms"] = Percentile(latencies, 0.99);
    state.counters["min_ms"] = Percentile(latencies, 0.0);
    state.counters["max_ms"] = Percentile(latencies, 1.0);
    state.counters["frame_ms"] = FrameMs;
    state.counters["pushes"] = static_cast<double>(latencies.size());
    state.counters["missed"] = missed;
}
BENCHMARK(HandToScreen)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Our own options: how many pushes are timed (at least 100 for a meaningful p99), and
    // another build of the game to time, to compare two builds in the same conditions.
    for (int i = 1; i < argc; ++i)
    {
        const std::string option = argv[i];
        if (option.rfind("--pushes=", 0) == 0)
        {
            pushes = std::max(1, std::atoi(option.c_str() + 9));
        }
        else if (option.rfind("--game=", 0) == 0)
        {
            game = option.substr(7);
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
