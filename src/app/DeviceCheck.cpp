#include "app/DeviceCheck.h"

#include "input/gamepads/GamepadBackend.h"
#include "input/mousekit/EvdevBackend.h"
#include "input/mousekit/XInput2Backend.h"

#include <algorithm>

std::vector<DeviceSurvey> DeviceCheck::Look(bool includeVirtualDevices)
{
    return {EvdevBackend::Survey(), XInput2Backend::Survey(includeVirtualDevices),
            GamepadBackend::Survey()};
}

void DeviceCheck::Print(std::ostream& out, const std::vector<DeviceSurvey>& surveys)
{
    out << "Input devices the game can see, by the way it reads them:\n";
    std::size_t readable = 0;
    std::size_t seen = 0;
    for (const DeviceSurvey& survey : surveys)
    {
        PrintOne(out, survey);
        seen += survey.devices.size();
        readable += static_cast<std::size_t>(
            std::count_if(survey.devices.begin(), survey.devices.end(),
                          [](const SurveyedDevice& device) { return device.readable; }));
    }
    out << "\n" << readable << " of " << seen << " devices can steer a robot.\n";
}

void DeviceCheck::PrintOne(std::ostream& out, const DeviceSurvey& survey)
{
    out << "\n" << survey.backend << ":\n";
    if (survey.devices.empty())
    {
        out << "  no device\n";
    }
    for (const SurveyedDevice& device : survey.devices)
    {
        out << "  " << (device.readable ? "can read   " : "CANNOT READ") << "  " << device.where
            << "  " << device.name << "\n";
        if (!device.readable && !device.fix.empty())
        {
            out << "      fix: " << device.fix << "\n";
        }
    }
    if (!survey.note.empty())
    {
        out << "  note: " << survey.note << "\n";
    }
}
