// How long a player's hand takes to reach the screen: the built game runs in a 1280 x 720
// window on an X server of the benchmark's own, reading a virtual mouse through its XInput2
// backend. The mouse joins a robot in the start menu's yard; then, again and again, the
// benchmark pushes the mouse sideways through XTEST and watches a small area of the window
// around the robot until the first frame on the X server in which the robot has moved.
// The same again for a robot in a match: a second mouse joins, the first robot rolls onto
// the start box and folds into a turret there, and once the match runs it unfolds and is
// pushed to and fro across the arena.
#include "Percentiles.h"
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
constexpr double MovedPixels = 3.0;
// A ball sheds only 2 % of its speed a frame: it would take seconds to come to rest in the
// open. So before each timed push a harder one rolls it against the yard's left fence, which
// holds it still, and the timed push rolls it away from there.
constexpr int ReturnCounts = -350;
// The time the ball has against the fence before the timed push (the push then also lands
// at any moment of the game's frame).
constexpr auto Settle = 600ms;
// Long enough for a few of the game's frames even on a busy machine.
constexpr auto RestCheck = 50ms;
// An area of the game's window, in window pixels.
struct Area
{
    int x = 0;
    int y = 0;
    int width = WindowWidth;
    int height = WindowHeight;
};

// The watched area around the robot.
constexpr int AreaWidth = 200;
constexpr int AreaHeight = 120;
// The robot's row: the lower half of the yard, where a joining robot stands.
constexpr Area RobotRow{0, WindowHeight * 5 / 9, WindowWidth, WindowHeight * 2 / 9};
// A robot's ring is about 40 pixels across at this window size.
constexpr int MinimumRobotWidth = 20;
int pushes = 150;
// In the open a ball takes seconds to come to rest, so a match push costs several menu pushes.
int matchPushes = 40;
// A ball pushed at its top speed rolls about 350 units before it rests: 2 % of its speed
// goes every frame.
constexpr auto MatchSettle = 2500ms;
// The game to time; the built one unless named.
std::filesystem::path game = BuiltGame();

// The first robot to join is green: its ball and the glowing ring around it. Nothing else
// in the yard's lower half is (the green start box stands in the upper half).
bool RobotPixel(unsigned long rgb)
{
    const int red = static_cast<int>(rgb >> 16 & 0xFF);
    const int green = static_cast<int>(rgb >> 8 & 0xFF);
    const int blue = static_cast<int>(rgb & 0xFF);
    return green >= 140 && green >= red + 50 && green >= blue + 50;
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

    // The middle of the robot within the area: of the ring's outer edges, which stay where
    // they are while the ball's own picture turns. None when no robot shows there.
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
        int left = area.width;
        int right = -1;
        int top = area.height;
        int bottom = -1;
        for (int y = 0; y < area.height; ++y)
        {
            for (int x = 0; x < area.width; ++x)
            {
                if (RobotPixel(XGetPixel(image, x, y)))
                {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        XDestroyImage(image);
        if (right - left < MinimumRobotWidth)
        {
            return std::nullopt;
        }
        return std::pair{area.x + (left + right) / 2.0, area.y + (top + bottom) / 2.0};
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

// Where the robot stands once it has come to rest: between two looks a few frames apart
// its middle moved by less than half a pixel. None when it cannot be found, or when it is
// still rolling after a few seconds (it would soon idle out of the yard).
std::optional<std::pair<double, double>> RobotAtRest(ScreenWatch& screen)
{
    for (int look = 0; look < 12; ++look)
    {
        const auto before = screen.Robot(RobotRow);
        if (!before)
        {
            return std::nullopt;
        }
        const Area area = AreaAround(*before);
        std::this_thread::sleep_for(RestCheck);
        const auto after = screen.Robot(area);
        if (after && std::hypot(after->first - before->first, after->second - before->second) < 0.5)
        {
            return after;
        }
        std::this_thread::sleep_for(200ms);
    }
    return std::nullopt;
}

// The milliseconds from one push to the first frame that shows the robot moved along it,
// or none when no such frame came within half a second.
// `along`: +1 pushes right, -1 left.
std::optional<double> TimePush(ScreenWatch& screen, VirtualMice& mice, const Area& area,
                               double startX, int along = 1)
{
    const Clock::time_point pushed = Clock::now();
    mice.Move(0, along * PushCounts, 0);
    while (Clock::now() - pushed < 500ms)
    {
        const auto robot = screen.Robot(area);
        // The moment the capture came back: the frame was on the server by then.
        const Clock::time_point seen = Clock::now();
        if (robot && along * (robot->first - startX) >= MovedPixels)
        {
            return std::chrono::duration<double, std::milli>(seen - pushed).count();
        }
    }
    return std::nullopt;
}

void Report(benchmark::State& state, const std::vector<double>& latencies, int missed, int restless)
{
    if (latencies.empty())
    {
        return;
    }
    state.counters["p50_ms"] = NearestRank(latencies, 0.5);
    state.counters["p99_ms"] = NearestRank(latencies, 0.99);
    state.counters["min_ms"] = NearestRank(latencies, 0.0);
    state.counters["max_ms"] = NearestRank(latencies, 1.0);
    state.counters["frame_ms"] = FrameMs;
    state.counters["pushes"] = static_cast<double>(latencies.size());
    state.counters["missed"] = missed;
    state.counters["restless"] = restless;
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
    const bool joined = WaitFor([&] { return screen.Robot(RobotRow).has_value(); }, 20s);
    std::mt19937 random(19);
    std::uniform_int_distribution<int> phase(0, 9999);
    std::vector<double> latencies;
    int missed = 0;
    int restless = 0;
    for (auto _ : state)
    {
        for (int push = 0; joined && push < pushes; ++push)
        {
            mice.Move(0, ReturnCounts, 0);
            std::this_thread::sleep_for(Settle + std::chrono::microseconds(phase(random)));
            const auto robot = RobotAtRest(screen);
            if (!robot)
            {
                ++restless;
                continue;
            }
            const auto latency = TimePush(screen, mice, AreaAround(*robot), robot->first);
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
        state.SetIterationTime(NearestRank(latencies, 0.5) / 1000.0);
    }
    x11.TapKey(window, EscapeKeysym);
    running.Wait(20s);
    Report(state, latencies, missed, restless);
}
BENCHMARK(HandToScreen)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Keeps both players awake (the menu lets go of a mouse left alone for five seconds) for
// `length`: the turret turns a little, the ball hardly moves, and both come back.
void KeepAwake(VirtualMice& mice, std::chrono::milliseconds length)
{
    const Clock::time_point until = Clock::now() + length;
    for (int sign = 1; Clock::now() < until; sign = -sign)
    {
        mice.Move(0, 0, 2 * sign);
        mice.Move(1, 0, sign);
        std::this_thread::sleep_for(std::min<Clock::duration>(1s, until - Clock::now()));
    }
}

void ClickFirst(VirtualMice& mice)
{
    mice.Press(0, 1);
    std::this_thread::sleep_for(50ms);
    mice.Release(0, 1);
}

// Clicks until a push rolls the first robot: the button is read as it is held in a frame,
// and nothing is read while the match's countdown shows. Then lets it come to rest.
bool UnfoldInMatch(ScreenWatch& screen, VirtualMice& mice)
{
    for (int attempt = 0; attempt < 10; ++attempt)
    {
        ClickFirst(mice);
        std::this_thread::sleep_for(1s);
        const auto robot = screen.Robot(RobotRow);
        if (robot && TimePush(screen, mice, AreaAround(*robot), robot->first))
        {
            std::this_thread::sleep_for(MatchSettle);
            return true;
        }
    }
    return false;
}

void HandToScreenInMatch(benchmark::State& state)
{
    PrivateXServer server;
    VirtualMice mice(2, "hand");
    if (!server.Running() || !mice.Ready())
    {
        state.SkipWithError("no X server of its own with two virtual mice");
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
    // Green joins at (480, 724) and rolls to the start box at (1000, 430): a push of c counts
    // starts the ball at 4 c units a second, and it rolls 2 c units before it rests.
    mice.Move(0, 10, 0);
    const bool joined = WaitFor([&] { return screen.Robot(RobotRow).has_value(); }, 20s);
    for (int push = 0; joined && push < 2; ++push)
    {
        mice.Move(0, 110, -74);
        KeepAwake(mice, 2500ms);
        if (push == 0)
        {
            mice.Move(1, 10, 0); // Blue joins once Green is on its way
        }
    }
    // Folded on the box, Green starts the menu's countdown; the match shows its own.
    ClickFirst(mice);
    KeepAwake(mice, 3500ms + 1500ms + 5000ms + 1000ms);
    // Green stands below the arena's middle, a turret still: it unfolds into a ball.
    const bool rolls = joined && UnfoldInMatch(screen, mice);
    std::vector<double> latencies;
    int missed = 0;
    int restless = 0;
    for (auto _ : state)
    {
        // To and fro across the arena's lower half, within the platform.
        for (int push = 0; rolls && push < matchPushes; ++push)
        {
            const auto robot = RobotAtRest(screen);
            if (!robot)
            {
                ++restless;
                std::this_thread::sleep_for(MatchSettle);
                continue;
            }
            const int along = push % 2 == 0 ? -1 : 1; // the unfolding push went right
            const auto latency = TimePush(screen, mice, AreaAround(*robot), robot->first, along);
            if (latency)
            {
                latencies.push_back(*latency);
            }
            else
            {
                ++missed;
            }
            std::this_thread::sleep_for(MatchSettle);
        }
        if (latencies.empty())
        {
            state.SkipWithError("the match never started or its robot never moved");
            break;
        }
        state.SetIterationTime(NearestRank(latencies, 0.5) / 1000.0);
    }
    x11.TapKey(window, EscapeKeysym);
    running.Wait(20s);
    Report(state, latencies, missed, restless);
}
BENCHMARK(HandToScreenInMatch)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Our own options: how many pushes are timed in the menu and in the match (at least 100
    // for a meaningful p99), and another build of the game to time, to compare two builds in
    // the same conditions.
    for (int i = 1; i < argc; ++i)
    {
        const std::string option = argv[i];
        if (option.rfind("--pushes=", 0) == 0)
        {
            pushes = std::max(1, std::atoi(option.c_str() + 9));
        }
        else if (option.rfind("--match-pushes=", 0) == 0)
        {
            matchPushes = std::max(1, std::atoi(option.c_str() + 15));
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
