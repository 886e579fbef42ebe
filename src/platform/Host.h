#pragma once

// What the game's start needs of the system's session: its output and its display.
class Host
{
public:
    // A reader that goes away (`tinkerfell | head -n1`) must not end the game: writes to
    // the closed output then fail quietly instead of stopping the program.
    static void KeepRunningWithoutReader();
    // Whether a display connection for the game's window opens (it is closed again).
    static bool DisplayOpens();
};
