/*
 * Tests the window's width, height and mode in turn and stops at the first value out of range,
 * handing back its key and a sentence for the player.
 */
#include "app/WindowSettings.h"

#include "Core/Printable.h"
#include "app/WindowOverrides.h"

namespace
{
WindowSettings::Problem CheckSide(IniSection& window, const std::string& key)
{
    const std::string& value = window.Value(key);
    const int pixels = ToInt(value);
    // Both ends are allowed: 16384 passes, while 0 and 16385 go on to a complaint.
    if (pixels >= 1 && pixels <= WindowOverrides::LargestSide)
    {
        return {};
    }
    const std::string range =
        "a number of pixels from 1 to " + std::to_string(WindowOverrides::LargestSide);
    // An unset side gets its own wording, as there is no value to quote.
    if (value.empty())
    {
        return {key, "[Window] " + key + " is not set: it must be " + range};
    }
    return {key, "[Window] " + key + " must be " + range + ", not '" + Printable(value) + "'"};
}
} // namespace

WindowSettings::Problem WindowSettings::Check(IniSection window)
{
    for (const char* side : {"ScreenWidth", "ScreenHeight"})
    {
        Problem problem = CheckSide(window, side);
        // An empty key alone means success, so every complaint must name its key or it would be
        // passed over here.
        if (!problem.key.empty())
        {
            return problem;
        }
    }
    const int mode = ToInt(window.Value("Fullscreen"));
    if (mode != WindowOverrides::DesktopWindow && mode != WindowOverrides::FullScreen &&
        mode != WindowOverrides::Borderless)
    {
        return {"Fullscreen", "[Window] Fullscreen must be 0 (a window), 1 (full screen) or 2 "
                              "(borderless), not '" +
                                  Printable(window.Value("Fullscreen")) + "'"};
    }
    return {};
}
