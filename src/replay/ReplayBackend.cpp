/*
 * Turns recorded controller tracks back into mouse events. Init opens one track reader per line-up
 * entry; Poll then starts a cycle by advancing the readers one step, queues the differences from
 * their previous records, and hands these out one per call until the queue is empty. Its false
 * ends the cycle and the next call begins the following step, so callers must poll until false to
 * keep steps apart.
 */
#include "replay/ReplayBackend.h"

#include <algorithm>

ReplayBackend::ReplayBackend(const Recording& match) : recording(match) {}

int ReplayBackend::Init()
{
    // Starts afresh, so a second Init replays from the first step.
    Quit();
    int count = 0;
    for (std::size_t n = 0; n < recording.lineUp.size() && n < recording.tracks.size(); ++n)
    {
        const int device = recording.lineUp[n].controller;
        controllers.push_back(
            Controller{device, std::make_unique<ControllerTrackReader>(recording.tracks[n]), {}});
        // Device numbers may have gaps: controllers 0 and 3 alone give a count of 4.
        count = std::max(count, device + 1);
    }
    return count;
}

std::string ReplayBackend::DeviceName(int device) const
{
    // Controllers were added in line-up order without skipping, so n indexes both lists.
    for (std::size_t n = 0; n < controllers.size(); ++n)
    {
        if (controllers[n].device == device)
        {
            return "Replay of " + recording.lineUp[n].name;
        }
    }
    return UnnamedDevice;
}

bool ReplayBackend::Poll(MouseEvent& event)
{
    if (!inCycle)
    {
        inCycle = true;
        QueueNextStep();
    }
    if (queued.empty())
    {
        inCycle = false;
        return false;
    }
    event = queued.front();
    queued.pop_front();
    return true;
}

void ReplayBackend::QueueNextStep()
{
    // After the last step the cycles stay empty: Poll returns false at once.
    if (played >= recording.stepCount)
    {
        return;
    }
    ++played;
    for (Controller& controller : controllers)
    {
        ControllerSample next;
        if (controller.track->Next(next))
        {
            QueueChanges(controller.device, controller.record, next);
            controller.record = next;
        }
    }
}

void ReplayBackend::QueueChanges(int device, const ControllerSample& before,
                                 const ControllerSample& after)
{
    // Goes through unsigned because the totals may wrap.
    const auto difference = [](int now, int then)
    { return static_cast<int>(static_cast<unsigned>(now) - static_cast<unsigned>(then)); };
    const int motions[] = {difference(after.x, before.x), difference(after.y, before.y)};
    for (int item = 0; item < 2; ++item)
    {
        if (motions[item] != 0)
        {
            queued.push_back(
                MouseEvent{MouseEventKind::RelativeMotion, device, item, motions[item]});
        }
    }
    if (after.wheel != before.wheel)
    {
        queued.push_back(
            MouseEvent{MouseEventKind::Scroll, device, 0, difference(after.wheel, before.wheel)});
    }
    if (after.left != before.left)
    {
        queued.push_back(MouseEvent{MouseEventKind::Button, device, 0, after.left ? 1 : 0});
    }
    if (after.right != before.right)
    {
        queued.push_back(MouseEvent{MouseEventKind::Button, device, 1, after.right ? 1 : 0});
    }
    if (before.connected && !after.connected)
    {
        queued.push_back(MouseEvent{MouseEventKind::Disconnect, device, 0, 0});
    }
}

void ReplayBackend::Quit()
{
    controllers.clear();
    queued.clear();
    inCycle = false;
    played = 0;
}
