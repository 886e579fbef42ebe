#pragma once

#include "input/mousekit/MouseBackend.h"

#include <deque>
#include <map>
#include <string>

// What a bot's hand does in one frame: mouse counts moved and the buttons held.
struct BotHand
{
    int dx = 0; // right is positive
    int dy = 0; // down is positive
    bool left = false;
    bool right = false;
};

// The bots' mice: each bot is a device of this source, and what its hand does reaches the
// game as the same events a real mouse sends. A bot arrives as a plugged-in mouse and
// leaves as an unplugged one, so the game takes bots in and out like any controller.
class BotBackend : public MouseBackend
{
public:
    // No bot is there when the game starts: they arrive later.
    int Init() override;
    std::string DeviceName(int device) const override;
    bool Poll(MouseEvent& event) override;
    void Quit() override;
    std::string Diagnosis() const override { return {}; }
    // The bots think once a step, and their hands' events are that step's.
    bool PacedBySteps() const override { return true; }

    // A new bot's mouse, plugged in: its device number (never given before).
    int Plug(std::string name);
    // The bot's mouse unplugged; nothing it does arrives any more.
    void Unplug(int device);
    // Queues what the hand did this frame: the motion, then the buttons that changed.
    void Press(int device, const BotHand& hand);

private:
    // The buttons a plugged-in bot's hand holds.
    struct Device
    {
        bool left = false;
        bool right = false;
    };

    void Queue(MouseEventKind kind, int device, int item, int value);

    std::map<int, Device> plugged;    // by device number
    std::map<int, std::string> names; // every device ever plugged in, by number
    std::deque<MouseEvent> queue;
    int nextDevice = 0;
};
