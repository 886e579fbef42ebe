#pragma once

#include "Core/ContentManager.h"
#include "state/StepClock.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <memory>
#include <string>
#include <vector>

// One match between bots: their levels in seat order (the first joins first, so it is
// player 0 and starts below the spawn point) and how long it may last.
struct BotMatchPlan
{
    std::vector<std::string> levels;
    float limit = 300000.0f; // milliseconds of play before the match counts as unfinished
    // A lone bot plays on after the rules have named it the winner, until the limit or
    // until it falls.
    bool solo = false;
    // The driver calls the team's Think itself, one frame before the match would, and
    // times it on the thread's CPU clock.
    bool timeThinking = false;
    // The bots come as the demo's: as many as `levels` names (up to eight, where a player
    // may add seven), their levels easy, normal and hard in turn.
    bool demo = false;
    unsigned seed = 1;
    std::string arena = "Level1"; // its section of the level file
};

struct BotMatchResult
{
    bool joined = false;   // every bot joined in the menu
    bool finished = false; // the rules named a winner or a draw within the limit
    bool draw = false;
    int winnerSeat = -1;      // the seat of the winning bot; -1 without one
    float length = 0.0f;      // milliseconds from the end of the countdown to the end
    std::vector<float> falls; // when a robot fell into the death zone, ms into play
    std::vector<int> fallenSeats;
    double thinkSeconds = 0.0; // the thread's CPU time in Think, with timeThinking
    long thinkCalls = 0;
};

// Plays bot matches in fast-forward as the game plays them: the bots join through a real
// start menu and play a real match, in the game's own steps (StateManager::RunSteps) as
// fast as the machine allows, and nothing is drawn. The window (a small one) and the content are
// loaded once; each match has fresh input, bots and states. Runs in the game folder.
class BotMatchPlayer
{
public:
    BotMatchPlayer();
    ~BotMatchPlayer();
    BotMatchPlayer(const BotMatchPlayer&) = delete;
    BotMatchPlayer& operator=(const BotMatchPlayer&) = delete;

    bool Ready() const { return window != nullptr; }
    BotMatchResult Play(const BotMatchPlan& plan);

    static constexpr float FrameTime = StepClock::StepLength;
    // Menu time the bots get to join before the match starts without the late ones.
    static constexpr float JoiningTime = 5000.0f;

private:
    std::unique_ptr<sf::RenderWindow> window;
    ContentManager content;
};
