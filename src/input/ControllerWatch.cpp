/*
 * Finds arrivals and departures by comparing each controller's connected flag with the one stored
 * at the last look. The constructor stores the starting state, and Look reports the differences
 * and updates it, so a change is reported once.
 */
#include "input/ControllerWatch.h"

#include "input/InputManager.h"
#include "input/MouseState.h"

#include <algorithm>

namespace
{
bool Connected(const InputManager& input, std::size_t controller)
{
    const MouseState* mouse = input.GetMouse(static_cast<int>(controller));
    return mouse && mouse->connected;
}
} // namespace

ControllerWatch::ControllerWatch(const InputManager& input)
{
    connected.resize(static_cast<std::size_t>(std::max(input.GetMouseCount(), 0)));
    for (std::size_t n = 0; n < connected.size(); ++n)
    {
        connected[n] = Connected(input, n);
    }
}

// The stored list grows but does not shrink, so a controller that the manager no longer returns is
// still visited and reported as gone, with an empty name. One that leaves and returns between two
// looks goes unnoticed.
std::vector<ControllerWatch::Change> ControllerWatch::Look(const InputManager& input)
{
    // A controller new since the last look counts as having been away.
    connected.resize(
        std::max(connected.size(), static_cast<std::size_t>(std::max(input.GetMouseCount(), 0))),
        false);
    std::vector<Change> changes;
    for (std::size_t n = 0; n < connected.size(); ++n)
    {
        const bool now = Connected(input, n);
        if (now != connected[n])
        {
            const MouseState* mouse = input.GetMouse(static_cast<int>(n));
            changes.push_back({static_cast<int>(n), mouse ? mouse->name : "", now});
            connected[n] = now;
        }
    }
    return changes;
}
