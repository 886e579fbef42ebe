#pragma once

#include "Core/IniFile.h"

#include <optional>

// The window the player asked for on the command line. It holds for one run: each part
// given replaces what "Config/Settings.ini" [Window] says, and the file stays as it is.
struct WindowOverrides
{
    // The window modes of [Window] Fullscreen.
    static constexpr int DesktopWindow = 0;
    static constexpr int FullScreen = 1;
    static constexpr int Borderless = 2;
    // The widest and tallest window the game opens, in pixels.
    static constexpr int LargestSide = 16384;

    struct Size
    {
        int width;
        int height;
    };

    std::optional<Size> size;
    std::optional<int> mode;

    // Puts what was asked for into the [Window] settings. A size asked for without a mode
    // is a desktop window of that size, whatever mode the settings name.
    void ApplyTo(IniSection& window) const;
};
