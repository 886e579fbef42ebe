#pragma once

#include "input/DeviceSensitivity.h"
#include "input/MouseState.h"
#include "input/mousekit/MouseBackend.h"

#include <map>
#include <memory>
#include <vector>

// Keeps one record per controller (a mouse through the multi-mouse kit, a gamepad, ...)
// and brings them up to date with the sources' queued events whenever a state asks.
// Controllers are numbered in the order they arrive, the mice present at start-up first;
// a number is never given twice, so a record a state or robot holds always means the
// same device.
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
    // Applies every event queued since the last call, and takes in the controllers that
    // arrived.
    void Update();
    // The number of controllers so far; their numbers are 0 to this count - 1.
    int GetMouseCount() const { return mouseCount; }
    // The record of a controller, or none. It lives as long as the input manager.
    MouseState* GetMouse(int number);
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
    };

    int AddController(std::size_t source, int device);
    void Arrive(std::size_t source, int device);
    void Apply(const MouseEvent& event, Controller& controller, MouseState& mouse);
    void Release();

    int mouseCount = 0;
    std::map<int, std::unique_ptr<MouseState>> mice;
    std::vector<std::unique_ptr<MouseBackend>> sources; // the mouse kit first
    // By source, by the source's own device number: the controller number.
    std::vector<std::vector<int>> numbers;
    std::vector<Controller> controllers; // by controller number
    DeviceSensitivity sensitivity;
};
