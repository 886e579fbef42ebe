/*
 * Gathers what each input backend reports about its devices and prints it as a list for the
 * player. Look puts the gamepad survey after those of the mice, and Print keeps that order,
 * writing each survey through PrintOne while it counts devices for the closing line.
 */
#include "app/DeviceCheck.h"

#include "input/gamepads/GamepadBackend.h"
#include "input/mousekit/MouseKit.h"

std::vector<DeviceSurvey> DeviceCheck::Look(bool includeVirtualDevices)
{
    std::vector<DeviceSurvey> surveys = MouseKit::Surveys(includeVirtualDevices);
    surveys.push_back(GamepadBackend::Survey());
    return surveys;
}

void DeviceCheck::Print(std::ostream& out, const std::vector<DeviceSurvey>& surveys)
{
    out << "Input devices the game can see, by the way it reads them:\n";
    std::size_t readable = 0;
    std::size_t controllers = 0;
    for (const DeviceSurvey& survey : surveys)
    {
        PrintOne(out, survey);
        for (const SurveyedDevice& device : survey.devices)
        {
            // Devices that are not moved by hand stay out of the total, so they do not pass for
            // mice the game fails to read.
            controllers += device.handMoved ? 1 : 0;
            readable += device.readable ? 1 : 0;
        }
    }
    out << "\n" << readable << " of " << controllers << " mice and gamepads can steer a robot.\n";
}

const char* DeviceCheck::Status(const SurveyedDevice& device)
{
    if (device.readable)
    {
        // The three texts are all eleven characters long, which keeps the columns after them
        // aligned.
        return "can read   ";
    }
    return device.handMoved ? "CANNOT READ" : "not a mouse";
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
        out << "  " << Status(device) << "  " << device.where << "  " << device.name << "\n";
        if (!device.readable && !device.fix.empty())
        {
            out << (device.handMoved ? "      fix: " : "      ") << device.fix << "\n";
        }
    }
    if (!survey.note.empty())
    {
        out << "  note: " << survey.note << "\n";
    }
}
