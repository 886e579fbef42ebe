/*
 * Feeds made-up stick and button input to SDL through a virtual joystick attached in the
 * constructor. The setters write to the joystick handle and do nothing while it is null, which it
 * is after a failed start or after Unplug. SDL passes the written values on at its next joystick
 * update, so a reader must pump events or update first.
 */
#include "support/VirtualPad.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>

VirtualPad::VirtualPad(const std::string& padName, Layout layout) : name(padName)
{
    // Has to come before the subsystem starts, because SDL reads the hint when it would install
    // its own handlers for interrupt and terminate signals.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!started)
    {
        return;
    }
    SDL_VirtualJoystickDesc description;
    SDL_zero(description);
    description.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    description.name = name.c_str();
    if (layout == Layout::Gamepad)
    {
        description.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        description.naxes = SDL_CONTROLLER_AXIS_MAX;
        description.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        description.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1u;
        description.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1u;
    }
    else
    {
        description.type = SDL_JOYSTICK_TYPE_UNKNOWN;
        description.naxes = 2;
        description.nbuttons = 4;
    }
    const int index = SDL_JoystickAttachVirtualEx(&description);
    if (index >= 0)
    {
        joystick = SDL_JoystickOpen(index);
    }
    if (layout == Layout::Gamepad)
    {
        // A virtual axis starts in the middle of its range, which for a trigger is half
        // pulled.
        RightTrigger(0.0);
    }
}

VirtualPad::~VirtualPad()
{
    Unplug();
    if (started)
    {
        // SDL counts starts of a subsystem, so this gives back only the constructor's own. The
        // joystick must be closed by then.
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

void VirtualPad::LeftStick(double x, double y)
{
    Axis(SDL_CONTROLLER_AXIS_LEFTX, x);
    Axis(SDL_CONTROLLER_AXIS_LEFTY, y);
}

void VirtualPad::RightStick(double x, double y)
{
    Axis(SDL_CONTROLLER_AXIS_RIGHTX, x);
    Axis(SDL_CONTROLLER_AXIS_RIGHTY, y);
}

void VirtualPad::RightTrigger(double pulled)
{
    // The controller layout maps the trigger's whole axis range onto 0 to full.
    Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, pulled * 2.0 - 1.0);
}

void VirtualPad::Press(SDL_GameControllerButton button)
{
    if (joystick != nullptr)
    {
        SDL_JoystickSetVirtualButton(joystick, button, 1);
    }
}

void VirtualPad::Release(SDL_GameControllerButton button)
{
    if (joystick != nullptr)
    {
        SDL_JoystickSetVirtualButton(joystick, button, 0);
    }
}

void VirtualPad::Unplug()
{
    if (joystick == nullptr)
    {
        return;
    }
    // Virtual joysticks are detached by their current place in SDL's list.
    const SDL_JoystickID instance = SDL_JoystickInstanceID(joystick);
    for (int index = 0; index < SDL_NumJoysticks(); ++index)
    {
        if (SDL_JoystickGetDeviceInstanceID(index) == instance)
        {
            SDL_JoystickDetachVirtual(index);
            break;
        }
    }
    // Closed only after the detach, which needed the handle's instance id. The null then makes the
    // destructor's second Unplug return at once.
    SDL_JoystickClose(joystick);
    joystick = nullptr;
}

void VirtualPad::Axis(SDL_GameControllerAxis axis, double fraction)
{
    if (joystick != nullptr)
    {
        const double within = std::clamp(fraction, -1.0, 1.0);
        // The two halves of a Sint16 differ by one: -1.0 becomes -32768 and 1.0 becomes 32767,
        // while 0.5 gives 16383.5, rounded to 16384.
        const double value = std::round(within * (within < 0.0 ? 32768.0 : 32767.0));
        SDL_JoystickSetVirtualAxis(joystick, axis, static_cast<Sint16>(value));
    }
}
