/*
 * Turns what each bot's hand does into mouse events in one shared queue, which Poll empties oldest
 * first. Press works only between Plug and Unplug for that device number.
 */
#include "bots/BotBackend.h"

int BotBackend::Init()
{
    // Bots plugged in before this call are dropped, along with their waiting events.
    Quit();
    return 0;
}

std::string BotBackend::DeviceName(int device) const
{
    // Names outlive the unplugging, so a Disconnect still waiting in the queue can be given its
    // name.
    const auto found = names.find(device);
    return found == names.end() ? UnnamedDevice : found->second;
}

bool BotBackend::Poll(MouseEvent& event)
{
    if (queue.empty())
    {
        return false;
    }
    event = queue.front();
    queue.pop_front();
    return true;
}

void BotBackend::Quit()
{
    // Numbers stay given: a bot that comes back after a restart is a new mouse.
    plugged.clear();
    queue.clear();
}

int BotBackend::Plug(std::string name)
{
    const int device = nextDevice++;
    names[device] = std::move(name);
    plugged[device] = Device{};
    Queue(MouseEventKind::Connect, device, 0, 0);
    return device;
}

void BotBackend::Unplug(int device)
{
    // Nothing is erased for an unknown or already unplugged number, so a second call queues no
    // second Disconnect.
    if (plugged.erase(device) > 0)
    {
        Queue(MouseEventKind::Disconnect, device, 0, 0);
    }
}

void BotBackend::Press(int device, const BotHand& hand)
{
    const auto found = plugged.find(device);
    if (found == plugged.end())
    {
        return;
    }
    // A mouse never reports a motion of 0.
    if (hand.dx != 0)
    {
        Queue(MouseEventKind::RelativeMotion, device, 0, hand.dx);
    }
    if (hand.dy != 0)
    {
        Queue(MouseEventKind::RelativeMotion, device, 1, hand.dy);
    }
    // Left held for three frames queues one 1, then a 0 on release.
    Device& mouse = found->second;
    if (hand.left != mouse.left)
    {
        mouse.left = hand.left;
        Queue(MouseEventKind::Button, device, 0, hand.left ? 1 : 0);
    }
    if (hand.right != mouse.right)
    {
        mouse.right = hand.right;
        Queue(MouseEventKind::Button, device, 1, hand.right ? 1 : 0);
    }
}

void BotBackend::Queue(MouseEventKind kind, int device, int item, int value)
{
    queue.push_back(MouseEvent{kind, device, item, value});
}
