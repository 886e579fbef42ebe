/*
 * Turns the state of SDL's game controllers into the events a mouse would send, for the input
 * manager to poll. Init opens the pads already present; a Poll that finds the queue empty then
 * reads every pad once, and the Polls after it hand out what that reading queued, one event each.
 * A reading updates SDL first, takes arrivals and removals next, and only then turns sticks into
 * motion and button changes into events. An unplugged pad keeps its entry in the list without its
 * controller, so its number and name stay taken until Quit.
 */
#include "input/gamepads/GamepadBackend.h"

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <cmath>

namespace
{
// A stick as a fraction of full deflection in each direction, and how far out it is.
struct Stick
{
    double x = 0.0;
    double y = 0.0;
    double reach = 0.0;
};

// Values follow SDL's axes, right and down positive, which is also the direction of a mouse's
// counts.
Stick ReadStick(SDL_GameController* controller, SDL_GameControllerAxis xAxis,
                SDL_GameControllerAxis yAxis)
{
    // SDL's axes run from -32768 to 32767, so the lowest value divides to just under -1 and is
    // clamped.
    const auto fraction = [controller](SDL_GameControllerAxis axis)
    { return std::clamp(SDL_GameControllerGetAxis(controller, axis) / 32767.0, -1.0, 1.0); };
    Stick stick{fraction(xAxis), fraction(yAxis), 0.0};
    // A pad whose stick reaches the corners can give more than 1 here: (1, 1) gives about 1.41.
    // Callers divide x and y by it to get a pure direction.
    stick.reach = std::hypot(stick.x, stick.y);
    return stick;
}

// The game runs without SDL's signal handlers (it handles its own), and pads keep
// reporting while the window is not focused, as mice do.
bool StartControllers()
{
    // Both hints are set before the subsystem starts, since SDL looks at them while starting.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // SDL counts these starts, so each one that succeeds needs its own SDL_QuitSubSystem.
    return SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

std::string NameOr(const char* name)
{
    return name != nullptr && *name != '\0' ? name : MouseBackend::UnnamedDevice;
}

// The joystick's GUID as a mapping names it: without the checksum of its name that SDL
// keeps in bytes 2 and 3, which a mapping never matches.
std::string MappingGuid(int index)
{
    SDL_JoystickGUID guid = SDL_JoystickGetDeviceGUID(index);
    guid.data[2] = 0;
    guid.data[3] = 0;
    // 16 bytes as 32 hex digits, and the terminating zero.
    char text[33] = {};
    SDL_JoystickGetGUIDString(guid, text, sizeof text);
    return text;
}

SurveyedDevice SurveyJoystick(int index)
{
    SurveyedDevice device;
    const char* path = SDL_JoystickPathForIndex(index);
    device.where = path != nullptr ? path : "";
    device.readable = SDL_IsGameController(index) == SDL_TRUE;
    if (device.readable)
    {
        device.name = NameOr(SDL_GameControllerNameForIndex(index));
        return device;
    }
    device.name = NameOr(SDL_JoystickNameForIndex(index));
    device.fix = "SDL does not know this pad's buttons: give it a mapping that begins with "
                 "its GUID " +
                 MappingGuid(index) + " in the SDL_GAMECONTROLLERCONFIG environment variable";
    return device;
}
} // namespace

void GamepadBackend::ControllerCloser::operator()(_SDL_GameController* controller) const
{
    SDL_GameControllerClose(controller);
}

GamepadBackend::Settings GamepadBackend::ReadSettings(IniFile file)
{
    Settings settings;
    const std::optional<float> speed = ReadFloat(file.Section("Gamepads").Value("Speed"));
    // A missing value, zero, a negative number and NaN all fail this test and leave the default.
    if (speed && *speed > 0.0f)
    {
        settings.speed = *speed;
    }
    return settings;
}

GamepadBackend::Clock GamepadBackend::SteadyClock()
{
    return []
    {
        using namespace std::chrono;
        return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
    };
}

GamepadBackend::GamepadBackend(Settings padSettings, Clock readClock)
    : settings(padSettings), clock(std::move(readClock))
{
}

GamepadBackend::~GamepadBackend()
{
    Quit();
}

int GamepadBackend::Init()
{
    // Makes a repeated Init start afresh: the old pads are closed and numbering begins at 0 again.
    Quit();
    diagnosis.clear();
    if (!StartControllers())
    {
        diagnosis = std::string("gamepads: SDL's game-controller support did not start (") +
                    SDL_GetError() + ")";
        return 0;
    }
    // Set only after a successful start, so that Quit balances exactly that one.
    started = true;
    const int joysticks = SDL_NumJoysticks();
    for (int index = 0; index < joysticks; ++index)
    {
        if (SDL_IsGameController(index) == SDL_TRUE)
        {
            // A pad that fails to open takes no number, so the numbers have no gaps and nextNumber
            // is also the count returned below.
            Open(index, nextNumber);
        }
    }
    return nextNumber;
}

// `index` is SDL's current place in its device list, which shifts as devices come and go; `number`
// is the lasting one that events carry.
bool GamepadBackend::Open(int index, int number)
{
    SDL_GameController* controller = SDL_GameControllerOpen(index);
    if (controller == nullptr)
    {
        return false;
    }
    Pad pad;
    pad.controller.reset(controller);
    // Removal events name the device by this id, not by its index.
    pad.instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    pad.number = number;
    pad.name = NameOr(SDL_GameControllerName(controller));
    pads.push_back(std::move(pad));
    nextNumber = number + 1;
    return true;
}

std::string GamepadBackend::DeviceName(int device) const
{
    for (const Pad& pad : pads)
    {
        if (pad.number == device)
        {
            return pad.name;
        }
    }
    return UnnamedDevice;
}

bool GamepadBackend::Poll(MouseEvent& event)
{
    // `reading` lets a loop that polls until false come to an end, even with a stick held out.
    // With one event due, the first Poll reads and returns it, the second finds the queue empty
    // and returns false, and the third reads the pads again.
    if (queued.empty() && !reading && started)
    {
        ReadEveryPad();
        reading = true;
    }
    if (queued.empty())
    {
        reading = false;
        return false;
    }
    event = queued.front();
    queued.pop_front();
    return true;
}

void GamepadBackend::Quit()
{
    // The controllers must be closed while SDL's subsystem still runs, so this comes before
    // SDL_QuitSubSystem.
    pads.clear();
    queued.clear();
    reading = false;
    lastRead.reset();
    nextNumber = 0;
    if (started)
    {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        started = false;
    }
}

void GamepadBackend::ReadEveryPad()
{
    // One time for all pads, so they roll by the same elapsed time.
    const double now = clock();
    const double elapsed = TimeSinceLastRead(now);
    // Refreshes the state that Read looks at and queues the device events taken next.
    SDL_GameControllerUpdate();
    TakeDeviceEvents();
    // Runs after the device events, so a pad that just arrived is read at once, with its Connect
    // already queued ahead of its motion.
    for (Pad& pad : pads)
    {
        if (pad.controller)
        {
            Read(pad, now, elapsed);
        }
    }
}

double GamepadBackend::TimeSinceLastRead(double now)
{
    // A gap of 16 ms counts as 16, one of 250 ms as 10.
    double elapsed = lastRead ? now - *lastRead : OrdinaryFrameMs;
    if (elapsed > LongestPauseMs)
    {
        elapsed = OrdinaryFrameMs;
    }
    lastRead = now;
    // The clock is passed in, so one that steps back gives no time rather than motion in reverse.
    return std::max(elapsed, 0.0);
}

void GamepadBackend::TakeDeviceEvents()
{
    // Every joystick and controller event: the per-button ones are not needed, since
    // each read looks at the pads' current state, and must not pile up.
    SDL_Event events[64];
    int count = 0;
    // Taken in batches of 64 until none is left; an error, which is negative, ends the loop too.
    while ((count = SDL_PeepEvents(events, 64, SDL_GETEVENT, SDL_JOYAXISMOTION,
                                   SDL_FINGERDOWN - 1)) > 0)
    {
        std::for_each(events, events + count,
                      [this](const SDL_Event& event) { TakeDeviceEvent(event); });
    }
}

void GamepadBackend::TakeDeviceEvent(const SDL_Event& event)
{
    if (event.type == SDL_CONTROLLERDEVICEADDED)
    {
        // In an added event `which` is a device index; in a removed event it is an instance id.
        Arrive(event.cdevice.which);
    }
    else if (event.type == SDL_CONTROLLERDEVICEREMOVED)
    {
        for (Pad& pad : pads)
        {
            if (pad.instance == event.cdevice.which)
            {
                Unplug(pad);
            }
        }
    }
}

void GamepadBackend::Arrive(int index)
{
    // SDL also announces the pads that were already there when it started: those are open.
    const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(index);
    const bool known = std::any_of(pads.begin(), pads.end(),
                                   [instance](const Pad& pad) { return pad.instance == instance; });
    // A pad plugged in again has a new instance id, so it is opened as a new pad with the next
    // number.
    if (!known && Open(index, nextNumber))
    {
        Queue(MouseEventKind::Connect, pads.back().number);
    }
}

void GamepadBackend::Unplug(Pad& pad)
{
    // Both the removal event and the check in Read can lead here; the emptied pointer makes the
    // second call do nothing, so Disconnect is sent once.
    if (pad.controller)
    {
        pad.controller.reset();
        Queue(MouseEventKind::Disconnect, pad.number);
    }
}

void GamepadBackend::Read(Pad& pad, double now, double elapsed)
{
    if (SDL_GameControllerGetAttached(pad.controller.get()) != SDL_TRUE)
    {
        Unplug(pad);
        return;
    }
    const Motion roll = Roll(pad, elapsed);
    const Motion flick = Flick(pad, now);
    Report(pad, Motion{roll.x + flick.x, roll.y + flick.y});
    ReadButtons(pad);
}

void GamepadBackend::ReadButtons(Pad& pad)
{
    SDL_GameController* controller = pad.controller.get();
    const bool left = SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_A) == 1;
    // B and the trigger act as one button: letting go of one while the other is held sends
    // nothing.
    const bool right =
        SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_B) == 1 ||
        SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > TriggerHalfWay;
    // Only changes are queued, with item 0 for left, 1 for right and 2 for middle, and value 1 for
    // down.
    if (left != pad.left)
    {
        pad.left = left;
        Queue(MouseEventKind::Button, pad.number, 0, left ? 1 : 0);
    }
    if (right != pad.right)
    {
        pad.right = right;
        Queue(MouseEventKind::Button, pad.number, 1, right ? 1 : 0);
    }
    // Start is the pad's middle button, the one that pauses a match.
    const bool start = SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_START) == 1;
    if (start != pad.start)
    {
        pad.start = start;
        Queue(MouseEventKind::Button, pad.number, 2, start ? 1 : 0);
    }
}

GamepadBackend::Motion GamepadBackend::Roll(Pad& pad, double elapsed)
{
    const Stick stick =
        ReadStick(pad.controller.get(), SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY);
    // Starts from the fraction left by the last reading: at 1.5 counts a reading, the pad reports
    // 1, then 2.
    Motion wanted{pad.carryX, pad.carryY};
    if (stick.reach > DeadZone)
    {
        // Measured from the dead zone's edge, so the ball starts gently rather than jumping.
        const double deflection = std::min(1.0, (stick.reach - DeadZone) / (1.0 - DeadZone));
        // At speed 1 a 10 ms reading is worth 4 counts; a stick 0.6 out has a deflection of (0.6 -
        // 0.2) / 0.8 = 0.5 and so rolls 2.
        const double counts =
            FullDeflectionCountsPerMs * static_cast<double>(settings.speed) * elapsed;
        wanted.x += stick.x / stick.reach * deflection * counts;
        wanted.y += stick.y / stick.reach * deflection * counts;
    }
    const double length = std::hypot(wanted.x, wanted.y);
    // Shortens both axes alike, which keeps the direction. The excess is dropped, not carried: 100
    // ms at full deflection and speed 1 would be 40 counts and becomes 20.
    if (length > LongestRoll)
    {
        wanted.x *= LongestRoll / length;
        wanted.y *= LongestRoll / length;
    }
    // Truncation goes towards zero, so the carry keeps the sign of the motion: -2.7 reports -2 and
    // carries -0.7.
    const Motion whole{std::trunc(wanted.x), std::trunc(wanted.y)};
    pad.carryX = wanted.x - whole.x;
    pad.carryY = wanted.y - whole.y;
    return whole;
}

GamepadBackend::Motion GamepadBackend::Flick(Pad& pad, double now)
{
    const Stick stick =
        ReadStick(pad.controller.get(), SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY);
    if (stick.reach <= DeadZone)
    {
        pad.lastRest = now;
        return Motion();
    }
    // Between the dead zone and FlickReach the time of rest is kept, so the push is still being
    // timed. Rest at 0 ms, 0.5 out at 60 ms and 0.8 out at 90 ms is a flick.
    if (!pad.lastRest || stick.reach < FlickReach)
    {
        return Motion();
    }
    // Far out: a flick if it got there quickly; either way the stick must rest before
    // the next one.
    const bool quick = now - *pad.lastRest <= QuickPushMs;
    // Forgotten after a slow push as well, so a stick held far out cannot flick until it has
    // rested.
    pad.lastRest.reset();
    if (!quick)
    {
        return Motion();
    }
    // The length is FlickCounts however far the stick got; a direction of (0.6, 0.8) gives 36 and
    // 48.
    return Motion{stick.x / stick.reach * FlickCounts, stick.y / stick.reach * FlickCounts};
}

void GamepadBackend::Report(const Pad& pad, Motion motion)
{
    // Roll hands over whole counts, so rounding affects only the flick's part: at 45 degrees,
    // 42.43 becomes 42.
    const int x = static_cast<int>(std::lround(motion.x));
    const int y = static_cast<int>(std::lround(motion.y));
    // Vertical first: the start menu takes a pad whose latest motion was sideways as
    // joining, and a sideways push is never perfectly level.
    if (y != 0)
    {
        Queue(MouseEventKind::RelativeMotion, pad.number, 1, y);
    }
    if (x != 0)
    {
        Queue(MouseEventKind::RelativeMotion, pad.number, 0, x);
    }
}

void GamepadBackend::Queue(MouseEventKind kind, int device, int item, int value)
{
    queued.push_back(MouseEvent{kind, device, item, value});
}

DeviceSurvey GamepadBackend::Survey()
{
    DeviceSurvey survey;
    survey.backend = "gamepads";
    if (!StartControllers())
    {
        survey.note = std::string("SDL's game-controller support did not start (") +
                      SDL_GetError() + "): no gamepad can be read";
        return survey;
    }
    const int joysticks = SDL_NumJoysticks();
    for (int index = 0; index < joysticks; ++index)
    {
        // Lists the joystick without opening it, and includes those SDL has no mapping for, which
        // Init passes over.
        survey.devices.push_back(SurveyJoystick(index));
    }
    // Balances the start above; by SDL's count, a backend that is running keeps its own.
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    return survey;
}
