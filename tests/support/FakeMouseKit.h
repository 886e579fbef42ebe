#pragma once

#include "input/mousekit/MouseBackend.h"

#include <deque>
#include <string>
#include <vector>

// A multi-mouse kit whose mice and queued events the test decides.
class FakeMouseKit : public MouseBackend
{
public:
    explicit FakeMouseKit(std::vector<std::string> mouseNames) : names(std::move(mouseNames)) {}

    int Init() override
    {
        ++inits;
        return static_cast<int>(names.size());
    }
    std::string DeviceName(int device) const override
    {
        return device >= 0 && device < static_cast<int>(names.size())
                   ? names[static_cast<std::size_t>(device)]
                   : UnnamedDevice;
    }
    bool Poll(MouseEvent& event) override
    {
        if (queue.empty())
        {
            return false;
        }
        event = queue.front();
        queue.pop_front();
        return true;
    }
    void Quit() override
    {
        ++quits;
        if (quitsSeenOutside)
        {
            ++*quitsSeenOutside;
        }
    }
    std::string Diagnosis() const override { return names.empty() ? "no mouse" : ""; }
    bool PacedBySteps() const override { return paced; }

    void Queue(MouseEventKind kind, int device, int item = 0, int value = 0)
    {
        queue.push_back(MouseEvent{kind, device, item, value});
    }

    // An event the device stamped with the moment it happened.
    void QueueAt(EventTime time, MouseEventKind kind, int device, int item = 0, int value = 0)
    {
        queue.push_back(MouseEvent{kind, device, item, value, time});
    }

    // A device plugged in after Init: it gets the next number and arrives as Connect.
    int Plug(std::string name)
    {
        names.push_back(std::move(name));
        const int device = static_cast<int>(names.size()) - 1;
        Queue(MouseEventKind::Connect, device);
        return device;
    }

    std::vector<std::string> names;
    std::deque<MouseEvent> queue;
    // Whether the kit says it hands out one step's events per poll cycle.
    bool paced = false;
    int inits = 0;
    int quits = 0;
    // Counts shutdowns where the test can still read them after the kit is gone.
    int* quitsSeenOutside = nullptr;
};
