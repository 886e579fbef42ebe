/*
 * Reads sensitivity factors from an ini section into a map and looks them up by device name. Both
 * Set and For pass names through Key, so spellings that differ only in spaces share one factor,
 * and the last one set wins.
 */
#include "input/DeviceSensitivity.h"

#include "Core/Printable.h"

#include <algorithm>
#include <cmath>
#include <iostream>

DeviceSensitivity DeviceSensitivity::Read(IniFile file)
{
    DeviceSensitivity sensitivity;
    for (const auto& [name, value] : file.Section("Sensitivity"))
    {
        const std::optional<float> factor = ReadFloat(value);
        // The test for a finite value also turns away not-a-number. A rejected entry is not
        // stored, so For falls back to 1.
        if (factor && std::isfinite(*factor) && *factor > 0.0f && *factor <= Largest)
        {
            sensitivity.Set(name, static_cast<double>(*factor));
        }
        else
        {
            std::cout << SettingsName << ": the sensitivity of \"" << Printable(name)
                      << "\" must be a number above 0 and at most " << Largest
                      << "; it stays at 1\n";
        }
    }
    return sensitivity;
}

double DeviceSensitivity::For(const std::string& deviceName) const
{
    const auto found = factors.find(Key(deviceName));
    return found == factors.end() ? 1.0 : found->second;
}

void DeviceSensitivity::Set(const std::string& deviceName, double factor)
{
    factors[Key(deviceName)] = factor;
}

std::string DeviceSensitivity::Key(const std::string& deviceName)
{
    std::string key = deviceName;
    key.erase(std::remove(key.begin(), key.end(), ' '), key.end());
    return key;
}
