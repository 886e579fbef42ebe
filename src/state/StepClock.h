#pragma once

// Turns drawn frames of any length into the fixed steps the rules advance in. It is fed each
// drawn frame's time, says how many steps are due, and carries what is left of a step to the
// next frame, so that the rules run at the same pace whatever the drawing rate. After a stall
// it takes at most a few steps at once and lets the rest of the time go: the game slows down
// rather than freezing while it catches up.
class StepClock
{
public:
    // The length of one step of the rules, in milliseconds.
    static constexpr float StepLength = 10.0f;
    // The most steps one drawn frame takes at normal speed.
    static constexpr unsigned MostStepsAtOnce = 10;

    // Steps due for a drawn frame of `frameTime` ms of real time.
    unsigned Advance(float frameTime);
    // How many steps run per step length of real time: 0 pauses (frames take no steps and
    // their time is let go), 1 is normal, 4 runs four times as fast. The cap on steps at once
    // grows with it.
    void SetSpeed(unsigned stepsPerStep) { speed = stepsPerStep; }
    unsigned Speed() const { return speed; }
    // Forgets the time carried and starts with `inHand` ms of real time already counted.
    void Restart(float inHand = 0.0f);

    // The real time, in ms, from the end of the last frame's step `step` (0 is its first) to
    // the end of that frame: its steps end at these moments before the frame's own moment.
    float TimeAfterStep(unsigned step) const;
    // Real time carried to the next frame, in ms.
    float Carried() const;

private:
    // Game time counted but not yet stepped, in ms: real time times the speed.
    double carried = 0.0;
    unsigned speed = 1;
    unsigned lastSteps = 0;
};
