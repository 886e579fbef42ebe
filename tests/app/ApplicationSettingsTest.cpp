// What start-up reads from the player's settings, without a window.
#include "Core/IniFile.h"
#include "app/Application.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Reads short settings texts into an IniFile and checks the volume that
// Application::SavedMusicVolume finds: a number under [Sound] counts as it stands, 0 included,
// while a word, an empty value, a missing key or the key in another section gives
// StateManager::StartingMusicVolume.
TEST(ApplicationSettings, TheSavedMusicVolumeOrTheStartingOne)
{
    const std::vector<std::pair<std::string, float>> cases = {
        {"[Sound]\nMusicVolume = 45\n", 45.0f},
        {"[Sound]\nMusicVolume = 0\n", 0.0f},
        {"[Sound]\nMusicVolume = 32.5\n", 32.5f},
        {"[Sound]\nMusicVolume = loud\n", StateManager::StartingMusicVolume},
        {"[Sound]\nMusicVolume =\n", StateManager::StartingMusicVolume},
        {"[Sound]\n", StateManager::StartingMusicVolume},
        {"[Window]\nMusicVolume = 45\n", StateManager::StartingMusicVolume},
    };
    for (const auto& [text, volume] : cases)
    {
        IniFile settings;
        settings.ReadText(text);
        EXPECT_FLOAT_EQ(Application::SavedMusicVolume(settings), volume) << text;
    }
}
} // namespace
