#include "platform/Host.h"

// Windows has no signal for a closed output (a write to it just fails), and a desktop
// always has its display.
void Host::KeepRunningWithoutReader() {}

bool Host::DisplayOpens()
{
    return true;
}
