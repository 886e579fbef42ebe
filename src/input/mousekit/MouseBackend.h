#pragma once

#include "input/mousekit/MouseEvent.h"

#include <string>

// One way of reading every attached mouse separately. The game's multi-mouse kit has
// one backend per system interface (evdev device nodes, the X server's XInput2, a
// replayed script); all of them are used only from the main thread.
class MouseBackend
{
public:
    static constexpr const char* UnnamedDevice = "Unidentified input device";
    // The length of one step of the rules, in ms: what a source paced by the steps plays per
    // poll cycle.
    static constexpr float StepTime = 10.0f;

    virtual ~MouseBackend() = default;

    // Finds the mice and numbers them 0 to the count - 1; returns the count, 0 when
    // there is none or the backend cannot work here. Calling it again starts afresh.
    virtual int Init() = 0;
    // A readable name of the mouse; UnnamedDevice when the system offers none or the
    // number is not one of the mice.
    virtual std::string DeviceName(int device) const = 0;
    // The next queued event: true and `event` filled, or false when nothing is queued.
    // Never blocks. A device plugged in after Init arrives as a Connect event with the
    // next number this backend has not given; numbers are never reused.
    virtual bool Poll(MouseEvent& event) = 0;
    // Lets go of every device and connection; Init may be called again afterwards.
    virtual void Quit() = 0;
    // One line for the player: after an Init that found no mouse, why and what to do
    // about it; after one that found mice, anything they should know (such as a
    // refused device, or all mice arriving as one). Empty when there is nothing to say.
    virtual std::string Diagnosis() const = 0;
    // Whether the source hands out exactly one step of the rules' events per poll cycle (a
    // cycle ends with the Poll that returns false), as bots, replays and scripts in game time
    // do: the input manager then applies everything it is given at once, step by step,
    // whatever the events' time stamps. Other sources are devices in real time: their stamped
    // events go to the step in which they happened.
    virtual bool PacedBySteps() const { return false; }
};
