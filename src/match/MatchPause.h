#pragma once

// Whether a match's steps run. A press of a pause button stops them; the next press starts
// a countdown, and the steps run again once it is over. A press during the countdown stops
// them again. Only real time counts the countdown: the rules stand still throughout.
class MatchPause
{
public:
    enum class Stage
    {
        Running,  // the match goes on
        Paused,   // nothing moves, no time counts
        Resuming, // the countdown to going on runs; nothing moves yet
    };

    static constexpr float CountdownLength = 3000.0f; // milliseconds

    // Someone pressed a pause button.
    void Press();
    // `frameTime` ms of real time have passed; true when the match's step runs in them.
    bool Step(float frameTime);

    Stage GetStage() const { return stage; }
    bool Running() const { return stage == Stage::Running; }
    // Whole seconds left of the countdown, rounded up: 3, 2, 1.
    int SecondsLeft() const;

private:
    Stage stage = Stage::Running;
    float countdown = 0.0f; // milliseconds left while resuming
};
