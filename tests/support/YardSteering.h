#pragma once

#include "support/GameProcess.h"
#include "support/XDisplay.h"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Vector2.hpp>
#include <chrono>
#include <functional>
#include <optional>

// Long, and over as soon as what is waited for shows: the game may run under sanitizers on
// a busy machine.
constexpr std::chrono::seconds Patience(180);
// The line the game prints as a match starts.
constexpr const char* MatchStarted = "Warning: Couldn't initialize WaveManager class!\n";
// The first two robots' colours in the start menu's yard.
inline const sf::Color Green(72, 241, 4);
inline const sf::Color Blue(0, 102, 236);
// The start box's middle in view units.
inline const sf::Vector2f StartBox(1000.0f, 430.0f);

// The middle of the robot drawn in this colour, in view units; none when it is not seen.
std::optional<sf::Vector2f> RobotAt(const sf::Image& picture, sf::Color colour);
float Length(sf::Vector2f v);

// Watches the robots in the start menu's yard through the game's window and steers one of
// them onto the start box with whatever controller the test holds: a mouse, a phone.
class YardSteering
{
public:
    // What the test does with its controllers. `wiggle` keeps the joined robots awake
    // without moving them; `push` moves the steered robot's controller by counts and
    // `fold` folds its robot into a turret, each saying whether it could.
    struct Hands
    {
        std::function<void()> wiggle;
        std::function<bool(int dx, int dy)> push;
        std::function<bool()> fold;
    };

    YardSteering(XDisplay& x11, WindowId window, Hands hands);

    // Where the robot of this colour is once it has come to rest; none when it never does.
    std::optional<sf::Vector2f> RestingRobot(sf::Color colour);

    // Rolls the robot of this colour onto the start box and folds it into a turret there,
    // unless the match starts before; whether either came about.
    bool SteerOntoTheBox(sf::Color colour, GameProcess& game);

    // Whether the match starts while the robots are kept awake (a still one leaves the yard).
    bool MatchStarts(GameProcess& game);

private:
    XDisplay& x11;
    WindowId window;
    Hands hands;
};
