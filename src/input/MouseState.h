#pragma once

#include <string>

// One mouse as the game sees it: the running sums of everything it reported since
// start-up, each with its value from just before the mouse's latest event.
struct MouseState
{
    MouseState(int deviceNumber, std::string deviceName)
        : device(deviceNumber), name(std::move(deviceName))
    {
    }

    int device;
    int x = 0; // right is positive, in the device's own counts
    int y = 0; // down is positive
    int previousX = 0;
    int previousY = 0;
    int wheel = 0;
    int previousWheel = 0;
    bool left = false;
    bool previousLeft = false;
    bool right = false;
    bool previousRight = false;
    bool connected = true;
    std::string name;
};
