/*
 * Passes its questions on to Host and, when no display opens, words the reason according to the
 * DISPLAY variable.
 */
#include "app/HostSystem.h"

#include "Core/Printable.h"
#include "platform/Host.h"

#include <cstdlib>

void HostSystem::KeepRunningWithoutReader()
{
    Host::KeepRunningWithoutReader();
}

bool HostSystem::DisplayOpens(std::string& why)
{
    // On success why is left as it was.
    if (Host::DisplayOpens())
    {
        return true;
    }
    const char* name = std::getenv("DISPLAY");
    // An empty DISPLAY is handled like a missing one, since there is no name to quote in the
    // message.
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
