#pragma once

#include <SDL_gamecontroller.h>
#include <string>

struct _SDL_Joystick;

// A gamepad that exists only inside this process, made with SDL's virtual joysticks: SDL
// lists it as a game controller with the usual layout, and the test moves its sticks and
// presses its buttons. SDL's game-controller support stays started while the pad lives, so
// a backend may start and stop around it.
class VirtualPad
{
public:
    enum class Layout
    {
        Gamepad, // the usual sticks, triggers and buttons, which SDL maps by itself
        Unknown, // a joystick with two axes and four buttons that SDL has no mapping for
    };

    // Plugs the pad in.
    explicit VirtualPad(const std::string& name = "Virtual pad", Layout layout = Layout::Gamepad);
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    // True when the pad was made and can be driven.
    bool Ready() const { return joystick != nullptr; }
    const std::string& Name() const { return name; }

    // Sticks in fractions of full deflection, -1 to 1: right and down are positive.
    void LeftStick(double x, double y);
    void RightStick(double x, double y);
    // How far the right trigger is pulled, 0 to 1.
    void RightTrigger(double pulled);
    void Press(SDL_GameControllerButton button);
    void Release(SDL_GameControllerButton button);
    // Pulls the plug; the pad cannot be driven afterwards.
    void Unplug();

private:
    void Axis(SDL_GameControllerAxis axis, double fraction);

    std::string name;
    bool started = false;
    _SDL_Joystick* joystick = nullptr;
};
