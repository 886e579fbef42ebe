#pragma once

#include "Core/IniFile.h"
#include "input/DeviceSurvey.h"
#include "input/mousekit/MouseBackend.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct _SDL_GameController;
union SDL_Event;

// Lets gamepads steer robots as mice do, through SDL's game-controller support (which
// knows the button layout of hundreds of pads and notices them come and go). Only that
// part of SDL is started: the window, drawing and sound stay with SFML.
//
// A pad reports what a mouse would: the left stick rolls the ball as a steady stream of
// motion counts, the south button (A, cross) is the left button, the east button
// (B, circle) or the right trigger is the right button, and a quick push of the right
// stick is one flick of the mouse, which arms a turret or fires it.
//
// The pads' state is read at each poll, not taken from timed events: the stick's counts are
// its position over the time since the last reading, so the events carry no time stamp and
// the input manager shares a drawn frame's counts evenly among its steps.
//
// SDL's event queue is shared by the whole process, so only one of these may be running
// at a time; one may follow another.
class GamepadBackend : public MouseBackend
{
public:
    struct Settings
    {
        // How fast the left stick rolls the ball: 1 is the game's own pace.
        float speed = 1.0f;
    };

    // [Gamepads] Speed of the controller settings (the file that also holds each device's
    // sensitivity) when it is a positive number; anything else keeps 1.
    static Settings ReadSettings(IniFile file);

    // Milliseconds from an arbitrary start; the backend only looks at differences.
    using Clock = std::function<double()>;
    static Clock SteadyClock();

    // Stick positions are fractions of full deflection. A stick nearer the middle than
    // this rests: worn sticks never quite centre.
    static constexpr float DeadZone = 0.2f;
    // Motion counts per millisecond with the left stick fully out at speed 1. A robot
    // gains 4 units/s per count each frame and sheds 2 % of its speed, so 4 counts per
    // 10 ms frame bring it near its top speed of 700 in about a second.
    static constexpr double FullDeflectionCountsPerMs = 0.4;
    // The most the left stick moves in one poll, whatever the speed setting or the pause:
    // well below the 30 counts in one frame that make a turret fire (ShootTreshold of the
    // players' definitions), so rolling or aiming never fires by itself.
    static constexpr double LongestRoll = 20.0;
    // The first poll, and one after a longer pause (the game was busy loading), count as
    // one ordinary frame rather than a jump.
    static constexpr double OrdinaryFrameMs = 10.0;
    static constexpr double LongestPauseMs = 100.0;
    // A right stick that gets from rest to this far out within QuickPushMs is a flick.
    static constexpr float FlickReach = 0.7f;
    static constexpr double QuickPushMs = 100.0;
    // What one flick moves, in counts: twice the 30 counts of the players' firing
    // threshold, so it arms or fires at any angle. The threshold lives in the players'
    // definitions, which this floor cannot read.
    static constexpr double FlickCounts = 60.0;
    // A trigger pulled beyond half way holds the right button.
    static constexpr int TriggerHalfWay = 16384;

    explicit GamepadBackend(Settings settings, Clock clock = SteadyClock());
    ~GamepadBackend() override;
    GamepadBackend(const GamepadBackend&) = delete;
    GamepadBackend& operator=(const GamepadBackend&) = delete;

    // Opens the game controllers present, numbered in SDL's order; no pad is no failure.
    int Init() override;
    std::string DeviceName(int device) const override;
    // Each time the previous poll found nothing more, reads every pad once more.
    bool Poll(MouseEvent& event) override;
    void Quit() override;
    std::string Diagnosis() const override { return diagnosis; }

    // Every joystick SDL sees, and whether it knows the pad's layout.
    static DeviceSurvey Survey();

private:
    struct ControllerCloser
    {
        void operator()(_SDL_GameController* controller) const;
    };
    struct Pad
    {
        std::unique_ptr<_SDL_GameController, ControllerCloser> controller;
        std::int32_t instance = -1; // SDL's id of the device, never reused
        int number = 0;
        std::string name;
        bool left = false;
        bool right = false;
        bool start = false;
        // Fractions of counts not yet reported, so slow rolling is not lost.
        double carryX = 0.0;
        double carryY = 0.0;
        // When the right stick was last seen at rest; none after a push went far out,
        // until the stick rests again.
        std::optional<double> lastRest;
    };
    struct Motion
    {
        double x = 0.0;
        double y = 0.0;
    };

    bool Open(int index, int number);
    void ReadEveryPad();
    double TimeSinceLastRead(double now);
    void TakeDeviceEvents();
    void TakeDeviceEvent(const SDL_Event& event);
    void Arrive(int index);
    void Unplug(Pad& pad);
    void Read(Pad& pad, double now, double elapsed);
    void ReadButtons(Pad& pad);
    Motion Roll(Pad& pad, double elapsed);
    static Motion Flick(Pad& pad, double now);
    void Report(const Pad& pad, Motion motion);
    void Queue(MouseEventKind kind, int device, int item = 0, int value = 0);

    Settings settings;
    Clock clock;
    bool started = false;
    std::vector<Pad> pads;
    int nextNumber = 0;
    std::deque<MouseEvent> queued;
    // Whether the events of the latest read are still being handed out.
    bool reading = false;
    std::optional<double> lastRead;
    std::string diagnosis;
};
