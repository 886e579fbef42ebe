#pragma once

#include "Core/IniFile.h"

#include <map>
#include <string>

// How far each device moves its robot: a factor per device name that the input manager
// applies to the counts before they reach the records. A 16,000-dpi gaming mouse
// reports forty times the counts of a 400-dpi office mouse for the same hand movement.
class DeviceSensitivity
{
public:
    // The player settings file that holds the factors in its [Sensitivity] section.
    static constexpr const char* SettingsName = "Controllers.ini";
    static constexpr double Largest = 100.0;

    // The factors of the file's [Sensitivity] section, keyed by device name. A value that is
    // not a number above 0 and at most Largest keeps the device at 1 and says so once.
    static DeviceSensitivity Read(IniFile file);

    // The factor of the device called `deviceName`; 1 for any device not named.
    double For(const std::string& deviceName) const;
    void Set(const std::string& deviceName, double factor);

private:
    // The settings files ignore spaces, so names are compared without them.
    static std::string Key(const std::string& deviceName);

    std::map<std::string, double> factors;
};
