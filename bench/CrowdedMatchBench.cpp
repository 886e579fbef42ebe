// A crowded match as the game runs it: the shipped arena, walls, death zone and content in a
// real window, eight robots rolling, bouncing and turning into turrets, well over a hundred
// bullets in flight and ten power-ups on the platform. Every frame is timed on its own:
// the main thread's CPU time of the update and of the draw submission, the CPU time the
// software rasteriser's threads spend on the frame, and the wall time with the game's frame
// limit. Beside it, in the same run and window size, the floor: what any frame costs at the
// least (a clear, one window-sized picture copied pixel for pixel, the present); the match's
// rendering is reported as a multiple of it. Run under a virtual display:
// `xvfb-run -a -s "-screen 0 1920x1080x24"`.
#include "Core/ContentManager.h"
#include "Core/IniFile.h"
#include "GameWindow.h"
#include "QuietLog.h"
#include "app/Application.h"
#include "input/InputManager.h"
#include "match/GamePlay.h"
#include "match/PlayState.h"
#include "players/Bullet.h"
#include "players/Player.h"
#include "powerups/EnergyPower.h"
#include "powerups/SpeedPower.h"
#include "powerups/TurretPower.h"
#include "state/FramePacer.h"
#include "state/StateManager.h"
#include "support/FakeMouseKit.h"
#include "world/EntityManager.h"
#include "world/Scene.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/View.hpp>
#include <SFML/Window/Event.hpp>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <dlfcn.h>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
constexpr int RobotCount = 8;
constexpr int PowerUpCount = 10;
// Every frame counts as one of the game's 10 ms frames, so the match plays the same
// whatever the machine's speed (also under callgrind).
constexpr float FrameTime = 1000.0f / Application::FrameLimit;
// Frames played before the measurement, so that the rasteriser has compiled its shaders
// and the bullets have reached their steady number.
constexpr int WarmUpFrames = 150;
int measuredFrames = 1000;

double Seconds(const timespec& t)
{
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double CpuSeconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return Seconds(now);
}

// The CPU clock of another thread of this process, from its kernel thread id.
clockid_t ThreadClock(pid_t tid)
{
    return static_cast<clockid_t>((~static_cast<unsigned>(tid) << 3) | 6u);
}

// The software rasteriser renders in threads of its own, named after it; the rest of the
// process's other threads mix sound and stream the music.
std::vector<clockid_t> RasteriserClocks()
{
    std::vector<clockid_t> clocks;
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks)
    {
        return clocks;
    }
    while (const dirent* task = readdir(tasks))
    {
        const std::string tid = task->d_name;
        std::string name;
        std::ifstream("/proc/self/task/" + tid + "/comm") >> name;
        if (name.rfind("llvmpipe", 0) == 0)
        {
            clocks.push_back(ThreadClock(static_cast<pid_t>(std::atoi(tid.c_str()))));
        }
    }
    closedir(tasks);
    return clocks;
}

double RasteriserSeconds(const std::vector<clockid_t>& clocks)
{
    double sum = 0.0;
    for (clockid_t clock : clocks)
    {
        sum += CpuSeconds(clock);
    }
    return sum;
}

// The main thread's CPU time spent presenting frames: the software renderer copies every
// finished frame to the X server when the window is displayed. That copy is the renderer's
// cost, not the game's draw calls, so it is timed apart. This definition stands in for the
// GL library's (the window library calls it by name) and hands the call on.
double presentSeconds = 0.0;
} // namespace

// (X's display pointer and drawable id, without X's headers and their macros.)
extern "C" void glXSwapBuffers(void* display, unsigned long drawable)
{
    using Swap = void (*)(void*, unsigned long);
    static const auto swap = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    const double start = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    swap(display, drawable);
    presentSeconds += CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - start;
}

namespace
{
// The game's frame limit, kept as the game keeps it: each frame waits for its start.
FramePacer::Time FrameLength()
{
    return FramePacer::Time(std::chrono::seconds(1)) / Application::FrameLimit;
}

double WallSeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

struct FrameSeries
{
    std::vector<double> values;

    double Percentile(double share) const
    {
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        const auto rank =
            static_cast<std::size_t>(std::ceil(share * static_cast<double>(sorted.size())));
        return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
    }
    double Median() const { return Percentile(0.5); }
    double P99() const { return Percentile(0.99); }
};

struct FrameTimes
{
    FrameSeries update, draw, present, rasteriser, otherThreads, wall, bullets;

    // What the picture costs to make: the rasteriser's threads and the present.
    FrameSeries Rendering() const
    {
        FrameSeries sum;
        for (std::size_t n = 0; n < rasteriser.values.size(); ++n)
        {
            sum.values.push_back(rasteriser.values[n] + present.values[n]);
        }
        return sum;
    }
};

// The floor's median rendering CPU per frame, by window width, for the match to compare with.
std::map<unsigned, double> floorRendering;

// The menu the robots joined in: it only holds them until the match has copied them.
class JoiningMenu : public BaseState
{
public:
    void Update(float) override {}
    void Draw(float) override {}

    // Joins robot `number` with mouse `number`, placed and activated as the start menu does.
    Player* Join(int number)
    {
        const sf::Vector2f spawn(480.0f + 100.0f * static_cast<float>(number), 800.0f);
        auto* robot = static_cast<Player*>(
            GetEntityManager()->AddEntity(LoadPlayer(0, number, number, spawn, *scene)));
        robot->Activate();
        return robot;
    }
};

// The content lists, loaded in the game's order.
void LoadGameContent(ContentManager& content, sf::RenderWindow& window)
{
    IniFile lists("Config\\Content.ini");
    for (const char* section : {"PreLoading", "Game"})
    {
        for (const auto& [key, path] : lists.Section(section))
        {
            content.LoadImageList(path);
        }
    }
    content.LoadSoundList("Content/SFX/SoundEffects.txt");
    content.LoadFontList("Content/Fonts/Fonts.txt");
    content.LoadAnimations(&window);
}

std::vector<std::string> MouseNames()
{
    std::vector<std::string> names;
    for (int n = 0; n < RobotCount; ++n)
    {
        names.push_back("bench mouse " + std::to_string(n));
    }
    return names;
}

class CrowdedMatch
{
public:
    explicit CrowdedMatch(std::unique_ptr<sf::RenderWindow> gameWindow)
        : window(std::move(gameWindow)), input(MakeKit()), manager(*window, content, input)
    {
        LoadGameContent(content, *window);
        input.Init();
        menu.Initialize(&manager, window.get(), &content, &input);
        std::vector<Player*> joined;
        for (int n = 0; n < RobotCount; ++n)
        {
            joined.push_back(menu.Join(n));
        }
        match = std::make_unique<PlayState>(joined);
        match->Initialize(&manager, window.get(), &content, &input);
        menu.Shutdown();
        robots = match->GetGamePlay()->Players();
    }

    // Plays through the start delay and the countdown: from then on every update moves
    // the entities.
    bool SkipTheCountdown()
    {
        for (int frame = 0; frame < 2000; ++frame)
        {
            if (match->Phase() == MatchPhase::Playing && !match->GetGamePlay()->countdownRunning)
            {
                PlacePowerUps();
                return true;
            }
            match->Update(FrameTime);
        }
        return false;
    }

    FrameTimes Play(int warmUp, int frames)
    {
        FramePacer pacer(FrameLength());
        for (int frame = 0; frame < warmUp; ++frame)
        {
            pacer.WaitForFrame();
            PlayFrame(frame);
        }
        const std::vector<clockid_t> rasteriser = RasteriserClocks();
        FrameTimes times;
        double frameStart = WallSeconds();
        for (int frame = warmUp; frame < warmUp + frames; ++frame)
        {
            pacer.WaitForFrame();
            const double thread0 = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
            const double process0 = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
            const double rasteriser0 = RasteriserSeconds(rasteriser);
            SteerTheMice(frame);
            KeepTheRobotsAlive();
            const double update0 = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
            FireVolley(frame);
            match->Update(FrameTime);
            const double update1 = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
            const double present0 = presentSeconds;
            match->Draw(FrameTime);
            const double draw1 = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
            const double present = presentSeconds - present0;
            HandleWindowEvents();
            ReplaceTakenPowerUps();
            const double thread1 = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
            const double process1 = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
            const double rasteriser1 = RasteriserSeconds(rasteriser);
            const double frameEnd = WallSeconds();
            times.update.values.push_back(update1 - update0);
            times.draw.values.push_back(draw1 - update1 - present);
            times.present.values.push_back(present);
            times.rasteriser.values.push_back(rasteriser1 - rasteriser0);
            times.otherThreads.values.push_back((process1 - process0) - (thread1 - thread0) -
                                                (rasteriser1 - rasteriser0));
            times.wall.values.push_back(frameEnd - frameStart);
            times.bullets.values.push_back(BulletsInFlight());
            frameStart = frameEnd;
        }
        return times;
    }

    std::size_t RasteriserThreads() { return RasteriserClocks().size(); }

private:
    std::unique_ptr<MouseBackend> MakeKit();

    void PlayFrame(int frame)
    {
        SteerTheMice(frame);
        KeepTheRobotsAlive();
        FireVolley(frame);
        match->Update(FrameTime);
        match->Draw(FrameTime);
        HandleWindowEvents();
        ReplaceTakenPowerUps();
    }

    // Every robot runs the same 2.4 s routine, each a little later than the one before:
    // rolling after a point that circles the platform (odd robots one way, even ones the
    // other, so they keep meeting), a click into a turret, quick flicks that fire it, and
    // a click back into a ball.
    void SteerTheMice(int frame)
    {
        for (int n = 0; n < RobotCount; ++n)
        {
            const Player& robot = *robots[static_cast<std::size_t>(n)];
            const int step = (frame + 30 * n) % 240;
            if (step < 150)
            {
                const float turn = (n % 2 == 0 ? 1.0f : -1.0f) * 0.01f * static_cast<float>(frame);
                const float angle = 0.785398f * static_cast<float>(n) + turn;
                const sf::Vector2f target(960.0f + 480.0f * std::cos(angle),
                                          540.0f + 250.0f * std::sin(angle));
                const sf::Vector2f way = target - robot.position;
                const float length = std::hypot(way.x, way.y);
                if (length > 1.0f)
                {
                    Move(n, way * (8.0f / length));
                }
            }
            else if (step == 150 || step == 230)
            {
                kit->Queue(MouseEventKind::Button, n, 0, 1);
            }
            else if (step == 151 || step == 231)
            {
                kit->Queue(MouseEventKind::Button, n, 0, 0);
            }
            else if (step % 4 == 0)
            {
                const float angle = 0.7f * static_cast<float>(step + n);
                Move(n, sf::Vector2f(std::cos(angle), std::sin(angle)) * 40.0f);
            }
        }
    }

    void Move(int mouse, sf::Vector2f counts)
    {
        const int dx = static_cast<int>(counts.x);
        const int dy = static_cast<int>(counts.y);
        if (dx != 0)
        {
            kit->Queue(MouseEventKind::RelativeMotion, mouse, 0, dx);
        }
        if (dy != 0)
        {
            kit->Queue(MouseEventKind::RelativeMotion, mouse, 1, dy);
        }
    }

    // No robot may explode: a match with a winner stops moving its entities.
    void KeepTheRobotsAlive()
    {
        for (Player* robot : robots)
        {
            robot->energy = std::max(robot->energy, static_cast<float>(robot->core.maxEnergy));
        }
    }

    // On top of what the turrets fire themselves, each robot shoots once a frame in a turning
    // direction, as a turret firing without pause would.
    void FireVolley(int frame)
    {
        for (int n = 0; n < RobotCount; ++n)
        {
            const float angle =
                0.37f * static_cast<float>(frame) + 0.785398f * static_cast<float>(n);
            robots[static_cast<std::size_t>(n)]->Fire(
                sf::Vector2f(std::cos(angle), std::sin(angle)) * 0.8f);
        }
    }

    void PlacePowerUps()
    {
        IniFile settings("Config/PowerUp/PowerUpSetting.ini");
        const int points = ToInt(settings.Section("Settings").Value("TotalSpawnPoints"));
        for (int n = 0; n < PowerUpCount && points > 0; ++n)
        {
            IniSection& point = settings.Section("SpawnPoint" + std::to_string(n % points + 1));
            // Two points get a second token, a little to the side of the first.
            const float aside = n < points ? 0.0f : 60.0f;
            spots.push_back({ToFloat(point.Value("PositionX")) + aside,
                             ToFloat(point.Value("PositionY")) + aside});
            powerUps.push_back(PlacePowerUp(static_cast<std::size_t>(n)));
        }
    }

    BasePowerUp* PlacePowerUp(std::size_t n)
    {
        std::unique_ptr<BasePowerUp> powerUp;
        switch (n % 3)
        {
        case 0:
            powerUp = EnergyPower::Load(*match->GetScene(), spots[n]);
            break;
        case 1:
            powerUp = SpeedPower::Load(*match->GetScene(), spots[n]);
            break;
        default:
            powerUp = TurretPower::Load(*match->GetScene(), spots[n]);
            break;
        }
        return static_cast<BasePowerUp*>(match->GetEntityManager()->AddEntity(std::move(powerUp)));
    }

    // A token a robot took is gone at the next update; a fresh one takes its place.
    void ReplaceTakenPowerUps()
    {
        for (std::size_t n = 0; n < powerUps.size(); ++n)
        {
            if (powerUps[n]->Has(EntityFlags::Dead))
            {
                powerUps[n] = PlacePowerUp(n);
            }
        }
    }

    void HandleWindowEvents()
    {
        sf::Event event;
        while (window->pollEvent(event))
        {
        }
    }

    double BulletsInFlight() const
    {
        int count = 0;
        for (Entity* entity : match->GetEntityManager()->GetEntities())
        {
            if (entity->Has(EntityFlags::Active) && dynamic_cast<Bullet*>(entity))
            {
                ++count;
            }
        }
        return count;
    }

    std::unique_ptr<sf::RenderWindow> window;
    ContentManager content;
    FakeMouseKit* kit = nullptr; // the input manager's
    InputManager input;
    StateManager manager;
    JoiningMenu menu;
    std::unique_ptr<PlayState> match;
    std::vector<Player*> robots; // the match's
    std::vector<sf::Vector2f> spots;
    std::vector<BasePowerUp*> powerUps; // the entity manager's
};

std::unique_ptr<MouseBackend> CrowdedMatch::MakeKit()
{
    auto made = std::make_unique<FakeMouseKit>(MouseNames());
    kit = made.get();
    return made;
}

void Report(benchmark::State& state, const char* name, const FrameSeries& series, double scale)
{
    state.counters[std::string(name) + "_med"] = series.Median() * scale;
    state.counters[std::string(name) + "_p99"] = series.P99() * scale;
}

// The least a frame can cost: the window cleared, covered by a picture of its own size copied
// pixel for pixel (no filtering, no blending) and presented, with the game's frame limit.
FrameTimes PlayFloorFrames(sf::RenderWindow& window, const sf::Texture& picture, int frames)
{
    window.setView(window.getDefaultView());
    FramePacer pacer(FrameLength());
    const sf::Sprite copy(picture);
    const auto frame = [&]
    {
        pacer.WaitForFrame();
        window.clear(sf::Color::Black);
        window.draw(copy, sf::BlendNone);
        window.display();
    };
    for (int n = 0; n < WarmUpFrames; ++n)
    {
        frame();
    }
    const std::vector<clockid_t> rasteriser = RasteriserClocks();
    FrameTimes times;
    double frameStart = WallSeconds();
    for (int n = 0; n < frames; ++n)
    {
        const double rasteriser0 = RasteriserSeconds(rasteriser);
        const double present0 = presentSeconds;
        frame();
        times.present.values.push_back(presentSeconds - present0);
        times.rasteriser.values.push_back(RasteriserSeconds(rasteriser) - rasteriser0);
        const double frameEnd = WallSeconds();
        times.wall.values.push_back(frameEnd - frameStart);
        frameStart = frameEnd;
    }
    return times;
}

// A picture of the window's size with something in every pixel, as a backdrop would have.
sf::Texture FloorPicture(sf::Vector2u size)
{
    sf::Image pixels;
    pixels.create(size.x, size.y);
    for (unsigned y = 0; y < size.y; ++y)
    {
        for (unsigned x = 0; x < size.x; ++x)
        {
            pixels.setPixel(x, y,
                            sf::Color(static_cast<sf::Uint8>(x), static_cast<sf::Uint8>(y),
                                      static_cast<sf::Uint8>(x ^ y)));
        }
    }
    sf::Texture picture;
    picture.loadFromImage(pixels);
    return picture;
}

void DrawTheFloor(benchmark::State& state, unsigned width, unsigned height)
{
    auto window = OpenGameWindow(width, height);
    if (!window)
    {
        state.SkipWithError("the window could not be opened");
        return;
    }
    const sf::Texture picture = FloorPicture(window->getSize());
    for (auto _ : state)
    {
        const FrameTimes times = PlayFloorFrames(*window, picture, measuredFrames);
        state.SetIterationTime(
            std::accumulate(times.wall.values.begin(), times.wall.values.end(), 0.0));
        Report(state, "render_us", times.Rendering(), 1e6);
        Report(state, "present_us", times.present, 1e6);
        Report(state, "raster_us", times.rasteriser, 1e6);
        Report(state, "wall_ms", times.wall, 1e3);
        floorRendering[width] = times.Rendering().Median();
    }
}

void PlayCrowdedMatch(benchmark::State& state, unsigned width, unsigned height)
{
    auto window = OpenGameWindow(width, height);
    if (!window)
    {
        state.SkipWithError("the game window could not be opened");
        return;
    }
    auto quiet = std::make_unique<QuietLog>();
    CrowdedMatch match(std::move(window));
    const bool started = match.SkipTheCountdown();
    quiet.reset();
    if (!started)
    {
        state.SkipWithError("the match never got past its countdown");
        return;
    }
    for (auto _ : state)
    {
        const FrameTimes times = match.Play(WarmUpFrames, measuredFrames);
        state.SetIterationTime(
            std::accumulate(times.wall.values.begin(), times.wall.values.end(), 0.0));
        // CPU times in microseconds, wall times in milliseconds.
        Report(state, "update_us", times.update, 1e6);
        Report(state, "draw_us", times.draw, 1e6);
        Report(state, "present_us", times.present, 1e6);
        Report(state, "raster_us", times.rasteriser, 1e6);
        Report(state, "others_us", times.otherThreads, 1e6);
        Report(state, "wall_ms", times.wall, 1e3);
        Report(state, "render_us", times.Rendering(), 1e6);
        if (floorRendering.count(width) != 0)
        {
            state.counters["render_vs_floor"] = times.Rendering().Median() / floorRendering[width];
        }
        state.counters["bullets_min"] = times.bullets.Percentile(0.0);
        state.counters["bullets_med"] = times.bullets.Median();
        state.counters["raster_threads"] = static_cast<double>(match.RasteriserThreads());
    }
}
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Our own option: how many frames are measured (at least 500 for a meaningful p99).
    for (int i = 1; i < argc; ++i)
    {
        const std::string option = argv[i];
        if (option.rfind("--frames=", 0) == 0)
        {
            measuredFrames = std::max(1, std::atoi(option.c_str() + 9));
        }
    }
    if (chdir(TF_GAME_DIR) != 0)
    {
        std::cerr << "The game folder " << TF_GAME_DIR << " is missing: build game_content.\n";
        return 1;
    }
    for (const auto& [width, height] : {std::pair{1280u, 720u}, {1920u, 1080u}})
    {
        const std::string floor = "Floor/" + std::to_string(width) + "x" + std::to_string(height);
        benchmark::RegisterBenchmark(floor.c_str(), DrawTheFloor, width, height)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        const std::string name =
            "CrowdedMatch/" + std::to_string(width) + "x" + std::to_string(height);
        benchmark::RegisterBenchmark(name.c_str(), PlayCrowdedMatch, width, height)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
