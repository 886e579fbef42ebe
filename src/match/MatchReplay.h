#pragma once

#include "replay/Recording.h"
#include "replay/ReplayClock.h"

#include <memory>
#include <string>
#include <vector>

class InputManager;
class Player;
class Scene;

// A recorded match played again: its robots as they stood in the menu, steered by the
// recorded controllers, with the clock's recorded seconds and each step's recorded time.
// The play state runs it as it runs a match; the replay checks the state at every
// checkpoint and says where it first differs.
class MatchReplay
{
public:
    // What comes after the replay: the start menu, or the end of the game.
    enum class Afterwards
    {
        BackToMenu,
        Quit
    };

    MatchReplay(Recording recording, std::string name, Afterwards afterwards);
    ~MatchReplay();
    MatchReplay(const MatchReplay&) = delete;
    MatchReplay& operator=(const MatchReplay&) = delete;

    // Reads the replay file `path` of the game folder's rules; none after one line that
    // says why it is not played.
    static std::unique_ptr<MatchReplay> Load(const std::string& path, Afterwards afterwards);

    // Plugs in the recorded controllers; false when there are none to play.
    bool Start();
    // The menu robots of the line-up, made in `scene` as the menu made them.
    std::vector<std::unique_ptr<Player>> MakeRobots(Scene& scene) const;
    InputManager& Controllers() { return *controllers; }
    SecondsClock& Clock() { return clock; }
    // The time of the next recorded step.
    float NextStepTime() { return recording.stepTimes.Next(); }
    // Whether every recorded step has been played.
    bool Over(std::uint64_t stepsPlayed) const { return stepsPlayed >= recording.stepCount; }
    // Compares the state after `step` steps with the recording's checkpoint there; false
    // after a line naming the step when they differ.
    bool Matches(std::uint64_t step, std::uint64_t hash) const;

    Afterwards After() const { return afterwards; }
    const Recording& Played() const { return recording; }

private:
    Recording recording;
    std::string name;
    Afterwards afterwards;
    ReplayClock clock;
    std::unique_ptr<InputManager> controllers;
};
