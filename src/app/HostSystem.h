#pragma once

#include <string>

// What the game needs of the system it runs on, and what it tells the player when the
// system lacks it (on Linux an X11 display; a Windows desktop always has one).
class HostSystem
{
public:
    // A reader that goes away (`tinkerfell | head -n1`) must not end the game: writes to
    // the closed output then fail quietly instead of stopping the program.
    static void KeepRunningWithoutReader();
    // Whether the game's window can be opened at all: opens the display connection the
    // window would use and closes it again. When none opens, `why` says so in one line,
    // with what the player can do.
    static bool DisplayOpens(std::string& why);
};
