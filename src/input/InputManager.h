#pragma once

#include "input/MouseState.h"
#include "input/mousekit/MouseBackend.h"

#include <map>
#include <memory>

// Keeps one record per mouse attached at start-up and brings them up to date with the
// multi-mouse kit's queued events whenever a state asks.
class InputManager
{
public:
    explicit InputManager(std::unique_ptr<MouseBackend> kit);
    ~InputManager();
    InputManager(const InputManager&) = delete;
    InputManager& operator=(const InputManager&) = delete;

    // Finds the mice and lists them; false when there is none.
    bool Init();
    // Applies every mouse event queued since the last call.
    void Update();
    int GetMouseCount() const { return mouseCount; }
    // The record of a mouse, or none. It lives as long as the input manager.
    MouseState* GetMouse(int number);

private:
    void Apply(const MouseEvent& event, MouseState& mouse);
    void Release();

    int mouseCount = 0;
    std::map<int, std::unique_ptr<MouseState>> mice;
    std::unique_ptr<MouseBackend> kit;
};
