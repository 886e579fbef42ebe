#pragma once

#include "Core/ContentManager.h"
#include "bots/ArenaShape.h"
#include "soak/RoundPlan.h"
#include "soak/SoakTally.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <memory>
#include <random>
#include <string>
#include <vector>

class FakeMouseKit;
class InputManager;
class MatchBot;
class MenuBot;
class SoakMice;
class StateManager;

// Whole rounds of the game in one process, menu → match → menu …: the game folder's
// window settings (at a smaller size) and content loaded as the game loads them, a state manager
// stepped with a fixed frame time, every frame drawn, and the bot on a dozen fake mice. It runs in
// the game folder (the working directory).
class SoakRun
{
public:
    SoakRun();
    ~SoakRun();
    SoakRun(const SoakRun&) = delete;
    SoakRun& operator=(const SoakRun&) = delete;

    // Plays until `matches` matches have ended and handed over to a fresh menu, or, with
    // `minutes` above 0, until that much time has passed when a match ends; or until a
    // state gets stuck.
    void Play(int matches, double minutes);

    const SoakTally& Tally() const { return tally; }
    // The process's VmRSS in kB once the fresh menu after each match has run a frame.
    const std::vector<long>& ResidentAfterMatch() const { return residentAfterMatch; }
    // Why the run stopped early; empty when it did not.
    const std::string& Stuck() const { return stuck; }
    long Frames() const { return frames; }
    int Sessions() const { return sessions; }
    double Seconds() const { return seconds; }

    // The game's window, in the soak's size, with the game folder's content loaded into
    // `content` as the game loads it; none when the window does not open.
    static std::unique_ptr<sf::RenderWindow> OpenGameWindow(ContentManager& content);
    // The process's VmRSS in kB.
    static long ResidentKilobytes();

    static constexpr float FrameTime = 10.0f; // milliseconds
    static constexpr int Mice = 12;
    static constexpr unsigned WindowWidth = 480;
    static constexpr unsigned WindowHeight = 270;
    // Game time a state may run before the run counts it as stuck: a minute and a half.
    static constexpr int LongestStateFrames = 9000;

private:
    void StartSession();
    bool Finished(int matches, double minutes) const;

    std::unique_ptr<sf::RenderWindow> window;
    ContentManager content;
    ArenaShape arena;
    std::mt19937 random;
    // The session's mice and everything that holds on to them, in the order they are
    // made (and destroyed in reverse). A mouse once unplugged stays unplugged, so a
    // session ends when too few are left for the next round.
    std::unique_ptr<InputManager> input;
    std::unique_ptr<StateManager> manager;
    std::unique_ptr<SoakMice> mice;
    std::unique_ptr<MenuBot> menuBot;
    std::unique_ptr<MatchBot> matchBot;
    SoakTally tally;
    RoundPlan plan;
    int round = 0;
    std::vector<long> residentAfterMatch;
    std::string stuck;
    long frames = 0;
    int sessions = 0;
    double seconds = 0.0;
    double startedAt = 0.0;
};
