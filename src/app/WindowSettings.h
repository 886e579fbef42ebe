#pragma once

#include "Core/IniFile.h"

#include <string>

// What [Window] of "Settings.ini" asks for, checked before a window is opened: a window of
// no pixels cannot be opened, and one beyond the largest side would open wholly off the
// screen (the X server's sizes wrap at 16 bits), where no key can reach it.
class WindowSettings
{
public:
    struct Problem
    {
        std::string key; // empty when the settings describe a window that can be opened
        std::string why; // "[Window] <key> ...", one line without its line end
    };

    // The first key of ScreenWidth, ScreenHeight and Fullscreen whose value no window can
    // have, and why.
    static Problem Check(IniSection window);
};
