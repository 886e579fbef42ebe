#pragma once

#include "input/DeviceSurvey.h"

#include <ostream>
#include <vector>

// `tinkerfell --list-devices`: every input device the game can see through each way of
// reading input, whether the game can read it, and what the player can do about the ones
// it cannot. It opens no window, so it also works where the game would not start.
class DeviceCheck
{
public:
    // Looks at the machine through every backend; nothing is kept open.
    static std::vector<DeviceSurvey> Look(bool includeVirtualDevices);
    // Prints the surveys for the player.
    static void Print(std::ostream& out, const std::vector<DeviceSurvey>& surveys);

private:
    static void PrintOne(std::ostream& out, const DeviceSurvey& survey);
    static const char* Status(const SurveyedDevice& device);
};
