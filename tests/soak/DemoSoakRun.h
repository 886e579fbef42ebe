#pragma once

#include "Core/ContentManager.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <memory>
#include <string>
#include <vector>

class BotTeam;
class InputManager;
class StateManager;

// The game left alone in its demo: the game folder's content and window (at the soak's
// smaller size), no mouse, and the demo bots playing match after match as they do when
// nobody joins. It runs in the game folder (the working directory).
class DemoSoakRun
{
public:
    DemoSoakRun();
    ~DemoSoakRun();
    DemoSoakRun(const DemoSoakRun&) = delete;
    DemoSoakRun& operator=(const DemoSoakRun&) = delete;

    // Plays until `matches` demo matches have handed over to a fresh menu, or until a
    // state gets stuck.
    void Play(int matches);

    // The process's VmRSS in kB once the fresh menu after each match has run a frame.
    const std::vector<long>& ResidentAfterMatch() const { return residentAfterMatch; }
    // Why the run stopped early; empty when it did not.
    const std::string& Stuck() const { return stuck; }
    long Frames() const { return frames; }
    double Seconds() const { return seconds; }

    // The menu counts its idle time in bigger steps while nobody is in the yard: waiting
    // for the demo is the same at any step, and the soak gets to the matches sooner.
    static constexpr float EmptyMenuFrameTime = 100.0f; // milliseconds

private:
    std::unique_ptr<sf::RenderWindow> window;
    ContentManager content;
    std::unique_ptr<InputManager> input;
    std::unique_ptr<BotTeam> bots; // their mice are the input manager's
    std::unique_ptr<StateManager> manager;
    std::vector<long> residentAfterMatch;
    std::string stuck;
    long frames = 0;
    double seconds = 0.0;
};
