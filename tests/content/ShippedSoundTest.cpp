// Listens to the generated sounds as the game mixes them: the music at the volume the game
// starts with, the commentator at full volume.
#include "Core/IniFile.h"
#include "content/ShippedContent.h"
#include "input/InputManager.h"
#include "state/StateManager.h"
#include "support/FakeMouseKit.h"
#include "support/TempFolder.h"

#include <SFML/Audio/InputSoundFile.hpp>
#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <cmath>

namespace
{
double Decibels(double amplitude)
{
    return 20.0 * std::log10(amplitude);
}

// The loudness of 16-bit samples as a share of full scale (root mean square).
double Rms(const sf::Int16* samples, std::size_t count)
{
    double sum = 0.0;
    for (std::size_t i = 0; i < count; ++i)
    {
        const double sample = samples[i] / 32768.0;
        sum += sample * sample;
    }
    return count > 0 ? std::sqrt(sum / static_cast<double>(count)) : 0.0;
}

// The music volume a game starts with, as a gain (the state manager's, of 100).
float StartingMusicGain()
{
    sf::RenderWindow unopened;
    ContentManager noContent;
    InputManager input{std::make_unique<FakeMouseKit>(std::vector<std::string>{"mouse"})};
    return StateManager(unopened, noContent, input).GetMusicVolume() / 100.0f;
}

TEST_F(ShippedContent, MusicIsHeardUnderTheVoicesAtTheStartingVolume)
{
    WorkingDirectory inside(TF_GAME_DIR);
    // The commentator's clips, each at full volume, taken together.
    double voicePower = 0.0;
    int clips = 0;
    for (const auto& [moment, lines] : IniFile("Config/CommentatorSounds.ini"))
    {
        for (const auto& [alias, player] : lines)
        {
            const sf::SoundBuffer* clip = content->GetSoundBuffer(alias);
            ASSERT_NE(clip, nullptr) << alias;
            voicePower += std::pow(Rms(clip->getSamples(), clip->getSampleCount()), 2.0);
            ++clips;
        }
    }
    ASSERT_GT(clips, 0);
    const double voices = Decibels(std::sqrt(voicePower / clips));

    const float gain = StartingMusicGain();
    ASSERT_GT(gain, 0.0f);
    for (const char* file : {"Content/Music/MenuState.wav", "Content/Music/PlayState.wav"})
    {
        SCOPED_TRACE(file);
        sf::InputSoundFile music;
        ASSERT_TRUE(music.openFromFile(file));
        std::vector<sf::Int16> samples(music.getSampleCount());
        ASSERT_EQ(music.read(samples.data(), samples.size()), samples.size());
        const double heard = Decibels(Rms(samples.data(), samples.size()) * gain);
        // Background music sits some 10 dB under speech: clearly there, never in the way.
        EXPECT_GE(voices - heard, 6.0) << "music " << heard << " dB, voices " << voices << " dB";
        EXPECT_LE(voices - heard, 14.0) << "music " << heard << " dB, voices " << voices << " dB";
    }
}
} // namespace
