#pragma once

#include "input/DeviceSensitivity.h"
#include "input/MouseState.h"
#include "input/mousekit/MouseBackend.h"

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// Keeps one record per controller (a mouse through the multi-mouse kit, a gamepad, ...)
// and brings them up to date with the sources' queued events whenever a state asks.
// Controllers are numbered in the order they arrive, the mice present at start-up first;
// a number is never given twice, so a record a state or robot holds always means the
// same device.
//
// The rules advance in fixed steps, and each step takes what the hands did during its own
// time. The state manager says which step the next Update reads for (BeginStep), and Update
// then brings the records up to that step's end only:
// - a device's stamped event goes to the step in which it happened; the first later one is
//   held back for the step it belongs to;
// - a source paced by the steps (MouseBackend::PacedBySteps) has all it hands out applied at
//   once, each step, stamped or not;
// - unstamped events of other sources are the drawn frame's: buttons and the like go to the
//   first step that reads them, motion is shared evenly among the frame's steps from there
//   on, each share whole counts with the rest carried to the later shares.
// Without BeginStep (tools and tests that read controllers without a loop) every queued event
// is applied at once.
class InputManager
{
public:
    explicit InputManager(std::unique_ptr<MouseBackend> kit);
    ~InputManager();
    InputManager(const InputManager&) = delete;
    InputManager& operator=(const InputManager&) = delete;

    // Another source of controllers, numbered after the kit's mice and the sources added
    // before it. Add them before Init.
    void AddSource(std::unique_ptr<MouseBackend> source);
    // How far each device moves its robot, applied from the next event on.
    void SetSensitivity(DeviceSensitivity sensitivity);

    // Finds the controllers of every source and lists them; false when there is none.
    bool Init();
    // The step that the next Updates read for: step `step` (0 is the first) of a drawn frame
    // of `stepsInFrame` steps, ending at `end` on the game's timeline.
    void BeginStep(EventTime end, unsigned step, unsigned stepsInFrame);
    // Applies what happened up to the end of the step (everything queued, before the first
    // BeginStep), and takes in the controllers that arrived.
    void Update();
    // The number of controllers so far; their numbers are 0 to this count - 1.
    int GetMouseCount() const { return mouseCount; }
    // The record of a controller, or none. It lives as long as the input manager.
    MouseState* GetMouse(int number);
    const MouseState* GetMouse(int number) const;
    // The controllers whose middle button (a gamepad's Start) went down since the last call,
    // by number, each once however often it was pressed. The records leave that button out.
    std::vector<int> TakeMiddlePresses();
    // The controller number of `source`'s device `device`; -1 before it has arrived.
    int NumberOf(const MouseBackend& source, int device) const;

private:
    // A controller's sensitivity, and the parts of a count it left over for the next
    // movement.
    struct Controller
    {
        double sensitivity = 1.0;
        double carryX = 0.0;
        double carryY = 0.0;
        bool middlePressed = false; // since the last TakeMiddlePresses
    };

    // Where the reading of the steps stands.
    struct StepWindow
    {
        EventTime end;
        unsigned step = 0;
        unsigned stepsInFrame = 1;
        unsigned long long serial = 0; // counts every step begun
    };
    // A share of a frame's unstamped motion, due in a later step.
    struct LaterShare
    {
        unsigned long long serial; // the step it is due in
        std::size_t source;
        MouseEvent event;
    };
    // The event a source handed out too early for the steps read so far.
    struct SourceQueue
    {
        std::optional<MouseEvent> held;
    };

    void ReadSource(std::size_t source);
    // False when the event belongs to a later step and was held back.
    bool Take(std::size_t source, const MouseEvent& event);
    void Spread(std::size_t source, const MouseEvent& event);
    void ApplyDueShares();
    void Deliver(std::size_t source, const MouseEvent& event);
    int AddController(std::size_t source, int device);
    void Arrive(std::size_t source, int device);
    void Apply(const MouseEvent& event, Controller& controller, MouseState& mouse);
    void Release();

    int mouseCount = 0;
    std::map<int, std::unique_ptr<MouseState>> mice;
    std::vector<std::unique_ptr<MouseBackend>> sources; // the mouse kit first
    // By source, by the source's own device number: the controller number.
    std::vector<std::vector<int>> numbers;
    std::vector<Controller> controllers;   // by controller number
    std::vector<SourceQueue> queues;       // by source
    std::optional<StepWindow> currentStep; // none before the first BeginStep
    std::deque<LaterShare> laterShares;    // in the order they fall due
    DeviceSensitivity sensitivity;
};
