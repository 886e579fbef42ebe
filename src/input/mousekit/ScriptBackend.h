#pragma once

#include "input/mousekit/MouseBackend.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

// Replays a timed script of mouse events for a fixed set of virtual mice: for demos
// and for runs of the game that must come out the same every time.
//
//   mouse Left hand         each "mouse" line adds one mouse, numbered from 0
//   at 500 move 0 5 -3      500 ms after the first poll, mouse 0 moves right 5, up 3
//   at 600 press 0 left     buttons: left, right, middle, side, extra
//   at 700 release 0 left
//   at 800 wheel 0 -1       one wheel step towards the player
//   at 900 unplug 1
//
// "#" starts a comment. Lines that do not read as one of these are skipped, and so are
// events of mice that the script did not declare.
class ScriptBackend : public MouseBackend
{
public:
    // Milliseconds from an arbitrary start; the backend only looks at differences, and stamps
    // its events as moments of this clock (the steady clock is the game's timeline).
    using Clock = std::function<double()>;

    // Replays in real time, as `clock` tells it.
    explicit ScriptBackend(std::string scriptPath, Clock clock = SteadyClock());
    // Replays in game time: each time the game has read every event that is due (once a
    // step), `frameTime` milliseconds pass, however long the step really took.
    ScriptBackend(std::string scriptPath, double frameTime);

    int Init() override;
    std::string DeviceName(int device) const override;
    bool Poll(MouseEvent& event) override;
    void Quit() override;
    std::string Diagnosis() const override;
    // In game time the script is played step by step; in real time its events carry the
    // moments the script gives them, on the clock's timeline.
    bool PacedBySteps() const override { return frameStep > 0.0; }

    static Clock SteadyClock();

private:
    struct TimedEvent
    {
        double at;
        MouseEvent event;
    };

    void ReadLine(const std::string& line);
    void AddEvent(double at, MouseEventKind kind, int device, int item, int value);

    std::string path;
    Clock now;
    bool opened = false;
    std::vector<std::string> names;
    std::deque<TimedEvent> events;
    bool started = false;
    double start = 0.0;
    // Game time per frame when replaying in game time, else 0.
    double frameStep = 0.0;
    double playedTime = 0.0;
};
