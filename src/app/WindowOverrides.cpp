/*
 * Writes the window size and mode given for this run into the settings, which stay unchanged
 * without either.
 */
#include "app/WindowOverrides.h"

#include <string>

void WindowOverrides::ApplyTo(IniSection& window) const
{
    if (size)
    {
        window.Value("ScreenWidth") = std::to_string(size->width);
        window.Value("ScreenHeight") = std::to_string(size->height);
    }
    if (mode || size)
    {
        window.Value("Fullscreen") = std::to_string(mode.value_or(DesktopWindow));
    }
}
