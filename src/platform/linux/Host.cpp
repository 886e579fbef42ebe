#include "platform/Host.h"

#include <X11/Xlib.h>
#include <csignal>

void Host::KeepRunningWithoutReader()
{
    std::signal(SIGPIPE, SIG_IGN);
}

bool Host::DisplayOpens()
{
    // The window library aborts the program when it finds no display; asking first lets the
    // game end as its other start-up failures do.
    if (Display* display = XOpenDisplay(nullptr))
    {
        XCloseDisplay(display);
        return true;
    }
    return false;
}
