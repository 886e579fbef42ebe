#include "app/HostSystem.h"

#include "Core/Printable.h"

#include <X11/Xlib.h>
#include <csignal>
#include <cstdlib>

void HostSystem::KeepRunningWithoutReader()
{
    std::signal(SIGPIPE, SIG_IGN);
}

bool HostSystem::DisplayOpens(std::string& why)
{
    // The window library aborts the program when it finds no display; asking first lets the
    // game end as its other start-up failures do.
    if (Display* display = XOpenDisplay(nullptr))
    {
        XCloseDisplay(display);
        return true;
    }
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0')
    {
        why = "No display could be opened for the game's window: DISPLAY is not set. Start the "
              "game from the desktop (an X11 session, or Wayland with XWayland).";
    }
    else
    {
        why = std::string("No display could be opened for the game's window: DISPLAY=") +
              Printable(name) +
              " cannot be reached. Start the game from the desktop, or set DISPLAY to its "
              "display (such as :0).";
    }
    return false;
}
