#pragma once

#include <string>
#include <vector>

// One input device as the device check shows it to the player.
struct SurveyedDevice
{
    std::string name;
    std::string where; // how the backend reaches it: a device node, an X device id, a path
    bool readable = false;
    // For a device the game cannot read: exactly what the player can do about it, or why
    // nothing needs doing.
    std::string fix;
    // False for what no hand moves (the X server's own cursor and test pointers, a pointer
    // without motion): the game leaves it out on purpose, and there is nothing to fix.
    bool handMoved = true;
};

// Everything one way of reading input can see on this machine, for `--list-devices`.
struct DeviceSurvey
{
    std::string backend; // "evdev", "XInput2", "Raw Input", "gamepads"
    // Anything about the backend as a whole (no X server, XWayland merging the mice, ...),
    // with what to do about it; empty when there is nothing to say.
    std::string note;
    std::vector<SurveyedDevice> devices;
};
