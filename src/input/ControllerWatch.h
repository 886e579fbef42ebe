#pragma once

#include <string>
#include <vector>

class InputManager;

// Which controllers were plugged in or pulled out since it last looked, so that the screen
// can name them: the terminal is not where players look.
class ControllerWatch
{
public:
    struct Change
    {
        int controller = 0;
        std::string name;
        bool arrived = false; // else it left
    };

    // The controllers there now are no news.
    explicit ControllerWatch(const InputManager& input);
    // What came and went since the last look (or the watch began), in controller order.
    std::vector<Change> Look(const InputManager& input);

private:
    std::vector<bool> connected; // by controller number, as the last look found it
};
