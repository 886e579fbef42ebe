#pragma once

// What a recording keeps of one controller's record in one step: the running totals and
// the button levels the rules read.
struct ControllerSample
{
    int x = 0;
    int y = 0;
    int wheel = 0;
    bool left = false;
    bool right = false;
    bool connected = true;

    bool operator==(const ControllerSample& other) const
    {
        return x == other.x && y == other.y && wheel == other.wheel && left == other.left &&
               right == other.right && connected == other.connected;
    }
};
