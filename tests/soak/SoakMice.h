#pragma once

#include <SFML/System/Vector2.hpp>
#include <map>
#include <vector>

class FakeMouseKit;
class InputManager;
class Player;

// The soak bot's hands: queues on the fake kit what each mouse does in the next frame.
// Every motion ends with an event that is not a sideways one, so a mouse that moved only
// joins a menu when the bot nudges it on purpose.
class SoakMice
{
public:
    SoakMice(FakeMouseKit& kit, InputManager& input);

    // Moves the mouse sideways, which brings in its robot in the menu.
    void Nudge(int mouse);
    // Pushes a ball towards `wantedVelocity` (view units per second). `lagged`: the game
    // reads this frame's events only after the robots' next update, as a match does.
    void Roll(const Player& robot, sf::Vector2f wantedVelocity, bool lagged);
    // Rolls a ball to `goal`, slowing down as it gets there.
    void RollTo(const Player& robot, sf::Vector2f goal, float topSpeed, bool lagged);
    // A twitch too small to steer with, so the robot does not count as idle.
    void KeepAwake(int mouse);
    // An event that moves nothing: the mouse's latest event is no longer a sideways one.
    void Rest(int mouse);
    // A fast flick along `direction`: arms a turret, or fires an armed one.
    void Flick(const Player& robot, sf::Vector2f direction);
    void SetLeft(int mouse, bool down);
    void SetRight(int mouse, bool down);
    void Unplug(int mouse);

    bool IsConnected(int mouse) const;
    std::vector<int> ConnectedMice() const;
    static int MouseOf(const Player& robot);

    static constexpr int FlickCounts = 45;

private:
    void Move(int mouse, int dx, int dy);

    FakeMouseKit& kit;
    InputManager& input;
    std::map<int, bool> twitchedLeft; // by mouse: which way its last twitch went
};
