// Whether a hand does the same at every drawing rate: the same recorded hand movements (a
// push, the right button held, two flicks of a turret) replayed through the game's frame loop
// and input manager at drawing rates of 100, 65 and 30 frames a second, on the display-free
// robot core with the shipped definition of the first player. Time is simulated: the loop is
// fed frames of exactly 10, 15.38 and 33.3 ms, and the script's clock follows the same time,
// so every figure is exact and repeatable. Prints how far the pushed ball rolled, the energy
// charged in 2 s and whether each flick armed and fired, each as a decimal and in hexadecimal
// floating point (equal rates agree to the last bit). The window is never opened, but SFML
// wants an X display all the same: run under `xvfb-run -a`.
#include "Core/ContentManager.h"
#include "Core/IniFile.h"
#include "QuietLog.h"
#include "input/InputManager.h"
#include "input/mousekit/ScriptBackend.h"
#include "players/Robot.h"
#include "state/BaseState.h"
#include "state/StateManager.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
constexpr double PlayedTime = 3000.0; // ms of each recording

// Passing forms end at once: only the rules are measured.
class NoPictures : public FormAnimations
{
public:
    bool CurrentOver() override { return true; }
    bool BurstMissing(bool, sf::Vector2f) override { return true; }
};

struct Outcome
{
    float rolled = 0.0f;  // units the ball moved along x
    float charged = 0.0f; // energy gained
    int armings = 0;      // times the turret armed
    int shots = 0;
};

// One robot that a mouse steers, as the match's robots read theirs: the difference of the
// mouse's sums since the last reading.
class Yard : public BaseState
{
public:
    Yard(const Robot& start, Outcome& outcome) : robot(start), startRobot(start), result(outcome) {}

    void Update(float frameTime) override
    {
        inputManager->Update();
        played += static_cast<double>(frameTime);
        if (played > PlayedTime)
        {
            return; // the outcome is the one at the end of the recording
        }
        const MouseState& mouse = *inputManager->GetMouse(0);
        const ControllerFrame controller{static_cast<long long>(mouse.x) - lastX,
                                         static_cast<long long>(mouse.y) - lastY, mouse.left,
                                         mouse.right};
        const PlayerState before = robot.playerState;
        const RobotEvents events = robot.Step(controller, frameTime, pictures);
        if (events.controllerRead)
        {
            lastX = mouse.x;
            lastY = mouse.y;
        }
        if (before != PlayerState::TowerArmed && robot.playerState == PlayerState::TowerArmed)
        {
            ++result.armings;
        }
        result.shots += events.fired ? 1 : 0;
        result.rolled = robot.position.x - startRobot.position.x;
        result.charged = robot.energy - startRobot.energy;
    }
    void Draw(float) override {}

private:
    Robot robot;
    Robot startRobot;
    Outcome& result;
    NoPictures pictures;
    int lastX = 0;
    int lastY = 0;
    double played = 0.0; // game time, ms
};

// The first player's definition as the game ships it; energy without a ceiling, so that all
// of the charge shows.
Robot ShippedRobot(const std::string& gameDir)
{
    IniFile players(gameDir + "/Config/Players/Players.ini");
    IniSection definition = players.Section("Player0");
    Robot robot;
    robot.maxSpeed = ToFloat(definition.Value("MaxSpeed"));
    robot.acceleration = ToFloat(definition.Value("AccelerationModifier"));
    robot.deceleration = ToFloat(definition.Value("DeccelerationModifier"));
    robot.shootThreshold = ToInt(definition.Value("ShootTreshold"));
    robot.maxEnergy = 1000000;
    robot.energy = 10.0f;
    robot.position = robot.homePosition = {200.0f, 540.0f};
    return robot;
}

std::string WriteScript(const std::string& name, const std::string& events)
{
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("tf-fairness-" + std::to_string(getpid()) + "-" + name))
                                 .string();
    std::ofstream(path) << "mouse Hand\n" << events;
    return path;
}

// A flick: `speed` counts each millisecond for 50 ms, from `at`.
std::string Flick(int at, int speed)
{
    std::string lines;
    for (int ms = 0; ms < 50; ++ms)
    {
        lines += "at " + std::to_string(at + ms) + " move 0 " + std::to_string(speed) + " 0\n";
    }
    return lines;
}

// Plays a script through the frame loop in frames of `frameLength` ms of simulated time.
Outcome Play(sf::RenderWindow& window, const std::string& script, const Robot& robot,
             float frameLength)
{
    const QuietLog quiet;
    double now = 0.0;
    auto clock = [&now] { return now; };
    ContentManager content;
    InputManager input(std::make_unique<ScriptBackend>(script, clock));
    input.Init();
    // The script's time starts at its first poll: at 0, whatever the frame rate, so that the
    // hand moves at the same moments at every rate. The frames start half a millisecond
    // later: the hand's moments, whole milliseconds, fall between the ends of the steps, as
    // a real hand's do, rather than on them.
    input.Update();
    now = 0.5;
    Outcome outcome;
    StateManager manager(window, content, input);
    manager.SetFrameLimit(0, {[&now]
                              {
                                  return std::chrono::duration_cast<FramePacer::Time>(
                                      std::chrono::duration<double, std::milli>(now));
                              },
                              [](FramePacer::Time) {}});
    manager.RequestState(std::make_unique<Yard>(robot, outcome));
    while (now < PlayedTime + 100.0)
    {
        now += static_cast<double>(frameLength);
        manager.Step(frameLength);
    }
    return outcome;
}

void Print(const char* what, float value)
{
    std::printf("  %-34s %14.6f  %a\n", what, static_cast<double>(value),
                static_cast<double>(value));
}
} // namespace

int main()
{
    const std::string gameDir = TF_GAME_DIR;
    sf::RenderWindow window; // never opened: nothing is drawn
    const Robot ball = ShippedRobot(gameDir);
    Robot turret = ball;
    turret.playerState = PlayerState::Tower;

    const std::string push = WriteScript("push", "at 100 move 0 60 0\n");
    const std::string charge =
        WriteScript("charge", "at 100 press 0 right\nat 2100 release 0 right\n");
    const int flickSpeeds[] = {1, 2, 4};
    std::vector<std::string> flicks;
    for (int speed : flickSpeeds)
    {
        flicks.push_back(
            WriteScript("flick" + std::to_string(speed), Flick(100, speed) + Flick(1000, speed)));
    }

    std::printf("Robot: MaxSpeed %g, AccelerationModifier %g, DeccelerationModifier %g, "
                "ShootTreshold %d\n",
                static_cast<double>(ball.maxSpeed), static_cast<double>(ball.acceleration),
                static_cast<double>(ball.deceleration), ball.shootThreshold);
    const float frameLengths[] = {10.0f, 15.38f, 33.3f};
    for (float frameLength : frameLengths)
    {
        std::printf("%.2f ms frames (%.0f fps)\n", static_cast<double>(frameLength),
                    1000.0 / static_cast<double>(frameLength));
        Print("push of 60 counts: units rolled", Play(window, push, ball, frameLength).rolled);
        Print("right button held 2 s: energy", Play(window, charge, ball, frameLength).charged);
        for (std::size_t n = 0; n < flicks.size(); ++n)
        {
            const Outcome flicked = Play(window, flicks[n], turret, frameLength);
            std::printf("  two flicks of %d counts/ms for 50 ms: armed %d times, fired %d\n",
                        flickSpeeds[n], flicked.armings, flicked.shots);
        }
    }
    for (const std::string& script : {push, charge})
    {
        std::filesystem::remove(script);
    }
    for (const std::string& script : flicks)
    {
        std::filesystem::remove(script);
    }
    return 0;
}
