#pragma once

#include "input/mousekit/MouseBackend.h"
#include "replay/ControllerTrackReader.h"
#include "replay/Recording.h"

#include <deque>
#include <memory>
#include <vector>

// The controllers of a recorded match as a mouse source: device n is controller n of the
// match, and each of the input manager's poll cycles gets exactly one recorded step's
// events, so that the rules read the records the match read, step for step.
class ReplayBackend : public MouseBackend
{
public:
    // `recording` must outlive the backend.
    explicit ReplayBackend(const Recording& recording);

    int Init() override;
    std::string DeviceName(int device) const override;
    // The events of the next step, then false once: the end of that poll cycle.
    bool Poll(MouseEvent& event) override;
    void Quit() override;
    std::string Diagnosis() const override { return ""; }
    // Each step takes the next recorded step, whatever the drawn frame's length.
    bool PacedBySteps() const override { return true; }

    // Steps handed out so far.
    std::uint64_t StepsPlayed() const { return played; }

private:
    struct Controller
    {
        int device = 0;
        std::unique_ptr<ControllerTrackReader> track;
        ControllerSample record;
    };

    void QueueNextStep();
    void QueueChanges(int device, const ControllerSample& before, const ControllerSample& after);

    const Recording& recording;
    std::vector<Controller> controllers; // in line-up order
    std::deque<MouseEvent> queued;
    bool inCycle = false;
    std::uint64_t played = 0;
};
