#include "soak/SoakMice.h"

#include "input/InputManager.h"
#include "input/MouseState.h"
#include "players/Player.h"
#include "support/FakeMouseKit.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int MostCountsPerFrame = 150;

sf::Vector2f Limited(sf::Vector2f v, float limit)
{
    const float length = std::hypot(v.x, v.y);
    return length > limit ? v * (limit / length) : v;
}

int Counts(float motion)
{
    return static_cast<int>(
        std::clamp(std::lround(motion), -long{MostCountsPerFrame}, long{MostCountsPerFrame}));
}
} // namespace

SoakMice::SoakMice(FakeMouseKit& mouseKit, InputManager& inputManager)
    : kit(mouseKit), input(inputManager)
{
}

void SoakMice::Nudge(int mouse)
{
    kit.Queue(MouseEventKind::RelativeMotion, mouse, 0, 6);
}

void SoakMice::Move(int mouse, int dx, int dy)
{
    if (dx == 0 && dy == 0)
    {
        // A mouse at rest for five seconds takes its robot out of the menu; a twitch too
        // small to matter keeps it in.
        bool& left = twitchedLeft[mouse];
        left = !left;
        dx = left ? -1 : 1;
    }
    kit.Queue(MouseEventKind::RelativeMotion, mouse, 0, dx);
    kit.Queue(MouseEventKind::RelativeMotion, mouse, 1, dy);
}

void SoakMice::Roll(const Player& robot, sf::Vector2f wantedVelocity, bool lagged)
{
    const float push = robot.core.acceleration * robot.core.speedFactor;
    if (!robot.mouse || push <= 0.0f)
    {
        return;
    }
    // Where the ball's velocity will be when it reads these events: it keeps what it
    // carries less its braking, plus the motion it has not read yet.
    const float keep = 1.0f - robot.core.deceleration;
    sf::Vector2f expected = robot.core.carriedVelocity * keep;
    if (lagged)
    {
        const sf::Vector2f unread(static_cast<float>(robot.mouse->x - robot.lastMouseX),
                                  static_cast<float>(robot.mouse->y - robot.lastMouseY));
        expected = Limited(expected + unread * push, robot.core.maxSpeed) * keep;
    }
    const sf::Vector2f motion = (wantedVelocity - expected) / push;
    Move(MouseOf(robot), Counts(motion.x), Counts(motion.y));
}

void SoakMice::RollTo(const Player& robot, sf::Vector2f goal, float topSpeed, bool lagged)
{
    // Braking distance is short (the bot can reverse a ball within a few frames), so
    // the speed falls off only close to the goal.
    constexpr float SlowingPerUnit = 4.0f;
    const sf::Vector2f way = goal - robot.position;
    const float distance = std::hypot(way.x, way.y);
    if (distance < 1.0f)
    {
        Roll(robot, sf::Vector2f(), lagged);
        return;
    }
    const float speed = std::min(topSpeed, distance * SlowingPerUnit);
    Roll(robot, way * (speed / distance), lagged);
}

void SoakMice::KeepAwake(int mouse)
{
    Move(mouse, 0, 0);
}

void SoakMice::Rest(int mouse)
{
    kit.Queue(MouseEventKind::RelativeMotion, mouse, 1, 0);
}

void SoakMice::Flick(const Player& robot, sf::Vector2f direction)
{
    const float length = std::hypot(direction.x, direction.y);
    if (!robot.mouse || length <= 0.0f)
    {
        return;
    }
    const sf::Vector2f flick = direction * (static_cast<float>(FlickCounts) / length);
    Move(MouseOf(robot), Counts(flick.x), Counts(flick.y));
}

void SoakMice::SetLeft(int mouse, bool down)
{
    kit.Queue(MouseEventKind::Button, mouse, 0, down ? 1 : 0);
}

void SoakMice::SetRight(int mouse, bool down)
{
    kit.Queue(MouseEventKind::Button, mouse, 1, down ? 1 : 0);
}

void SoakMice::Unplug(int mouse)
{
    kit.Queue(MouseEventKind::Disconnect, mouse);
}

bool SoakMice::IsConnected(int mouse) const
{
    const MouseState* state = input.GetMouse(mouse);
    return state && state->connected;
}

std::vector<int> SoakMice::ConnectedMice() const
{
    std::vector<int> connected;
    for (int mouse = 0; mouse < input.GetMouseCount(); ++mouse)
    {
        if (IsConnected(mouse))
        {
            connected.push_back(mouse);
        }
    }
    return connected;
}

int SoakMice::MouseOf(const Player& robot)
{
    return robot.mouse ? robot.mouse->device : -1;
}
