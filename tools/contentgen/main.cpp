// Generates the game's content (pictures, sounds, fonts and their lists) into the
// game folder's Content/, reproducibly, from code; and the application icons.
#include "Arena.h"
#include "Canvas.h"
#include "Effects.h"
#include "ExtraArenas.h"
#include "Gallery.h"
#include "HealthBars.h"
#include "Icons.h"
#include "Menu.h"
#include "Music.h"
#include "Palette.h"
#include "PowerUps.h"
#include "Robots.h"
#include "TextRenderer.h"
#include "Voices.h"
#include "WavWriter.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

namespace fs = std::filesystem;

namespace
{
constexpr float Pi = 3.14159265f;

// A small deterministic noise source, so every build makes the same files.
class Noise
{
public:
    // A linear congruential step that relies on 32-bit unsigned wrap-around. The top 24 bits are
    // used because a float holds them exactly; 0 maps to -1 and the largest value to just below 1.
    // Each new Noise begins with the same state, so it repeats the same sequence.
    float Next()
    {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
    }

private:
    std::uint32_t state = 12345u;
};

bool WriteText(const fs::path& path, const std::string& text)
{
    // Binary mode keeps the line ends as plain \n on every platform. If the file cannot be opened,
    // the stream is already in a failed state and the result is false.
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

// A shaded robot ball for the title picture.
void Ball(Canvas& canvas, float x, float y, float radius, sf::Color colour)
{
    canvas.Glow(x, y, radius * 2.2f, sf::Color(colour.r, colour.g, colour.b, 70));
    canvas.Disc(x, y, radius, sf::Color(colour.r / 3, colour.g / 3, colour.b / 3));
    // Smaller than the dark disc and shifted up and left, so the dark colour remains as a crescent
    // at the lower right, as if the light came from the upper left. The discs have to be drawn in
    // this order, since later ones cover earlier ones.
    canvas.Disc(x - radius * 0.1f, y - radius * 0.1f, radius * 0.88f, colour);
    canvas.Disc(x - radius * 0.35f, y - radius * 0.35f, radius * 0.3f,
                sf::Color(255, 255, 255, 150));
}

bool StartupScreen(const fs::path& file)
{
    Canvas canvas(1920, 1080);
    canvas.VerticalGradient(sf::Color(14, 16, 34), sf::Color(34, 20, 52));
    // The arena's rim, seen from above.
    for (float angle = 0.0f; angle < 2.0f * Pi; angle += 0.004f)
    {
        // Neighbouring discs are at most 700 * 0.004 = 2.8 pixels apart, less than their radius of
        // 5, so they join into an unbroken line.
        canvas.Disc(960 + 700 * std::cos(angle), 560 + 330 * std::sin(angle), 5,
                    sf::Color(90, 200, 255, 60));
    }
    for (int player = 0; player < Palette::PlayerCount; ++player)
    {
        // Places are a fixed eighth of a turn apart, whatever the player count, on the same
        // ellipse as the rim. The 0.3 radians turn the whole row away from the horizontal axis.
        const float angle = Pi * 2.0f * static_cast<float>(player) / 8.0f + 0.3f;
        Ball(canvas, 960 + 700 * std::cos(angle), 560 + 330 * std::sin(angle), 34,
             Palette::Players[player].colour);
    }
    TextRenderer bold(TextRenderer::BoldFont);
    TextRenderer plain(TextRenderer::PlainFont);
    // Checked before any text is drawn; without both fonts no picture is saved and the caller gets
    // false.
    if (!bold.IsReady() || !plain.IsReady())
    {
        std::cerr << "contentgen: the DejaVu fonts are missing (fonts-dejavu-core)\n";
        return false;
    }
    // The shadow goes first, 6 pixels right of and 8 below the light title that covers it.
    bold.DrawCentred(canvas, "Tinkerfell", 190, 960, 600, sf::Color(20, 60, 90, 200));
    bold.DrawCentred(canvas, "Tinkerfell", 190, 954, 592, sf::Color(235, 245, 255));
    plain.DrawCentred(canvas, "Every mouse is a robot. Last one rolling wins.", 44, 960, 700,
                      sf::Color(170, 210, 240));
    plain.DrawCentred(canvas, "Loading...", 32, 960, 1010, sf::Color(140, 150, 180));
    return canvas.Save(file.string());
}

// A shot: a short burst of noise over a falling tone.
std::vector<float> ShotSound()
{
    Noise noise;
    // 0.22 seconds, or 9702 samples. By then the envelope has fallen to about 0.008, so the sound
    // ends without an audible cut.
    std::vector<float> samples(WavWriter::SampleRate * 22 / 100);
    float phase = 0.0f;
    for (std::size_t i = 0; i < samples.size(); ++i)
    {
        const float t = static_cast<float>(i) / WavWriter::SampleRate;
        const float frequency = 900.0f * std::exp(-t * 12.0f) + 120.0f;
        // The phase is summed up step by step because the frequency changes all the time, from
        // 1020 Hz to about 184 Hz. Multiplying the current frequency by t would bend the pitch
        // wrongly.
        phase += frequency / WavWriter::SampleRate;
        const float tone = std::sin(2.0f * Pi * phase) > 0.0f ? 0.5f : -0.5f;
        const float envelope = std::exp(-t * 22.0f);
        // Tone and noise together reach at most 0.725, so the result stays below 0.58 and is never
        // clipped.
        samples[i] = 0.8f * envelope * (0.55f * tone + 0.45f * noise.Next());
    }
    return samples;
}

// A transformation: a rising mechanical whirr with ratchet clicks.
std::vector<float> TransformSound()
{
    std::vector<float> samples(WavWriter::SampleRate * 45 / 100);
    float phase = 0.0f;
    for (std::size_t i = 0; i < samples.size(); ++i)
    {
        const float t = static_cast<float>(i) / WavWriter::SampleRate;
        // Rises from 110 Hz to about 335 Hz over the 0.45 seconds.
        const float frequency = 110.0f + 500.0f * t;
        phase += frequency / WavWriter::SampleRate;
        const float saw = 2.0f * (phase - std::floor(phase)) - 1.0f;
        // 28 clicks a second: full volume for the first quarter of each period, 0.6 for the rest.
        const float ratchet = 0.6f + 0.4f * (std::fmod(t * 28.0f, 1.0f) < 0.25f ? 1.0f : 0.0f);
        // Fades in over the first 1/30 second and out over the last 1/12, so neither end clicks.
        // The 0.45 must match the length of `samples`; in a longer buffer the factor would turn
        // negative.
        const float envelope = std::min(1.0f, t * 30.0f) * std::min(1.0f, (0.45f - t) * 12.0f);
        samples[i] = 0.45f * envelope * ratchet * saw;
    }
    return samples;
}

bool CopyFile(const fs::path& from, const fs::path& to)
{
    // With an error code the copy reports failure through the result instead of throwing.
    // Overwriting lets the generator run again over an existing folder.
    std::error_code error;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
    return !error;
}
} // namespace

int main(int argc, char** argv)
{
    // The gallery and icon modes do their one job and leave before any content is generated. Exit
    // code 1 means that the work failed, 2 that the arguments fit no mode.
    if (argc == 4 && std::string(argv[2]) == "--gallery")
    {
        return Gallery::Write(argv[1], argv[3]) ? 0 : 1;
    }
    if (argc == 3 && std::string(argv[1]) == "--icons")
    {
        return Icons::Write(argv[2]) ? 0 : 1;
    }
    if (argc != 2)
    {
        std::cerr << "usage: contentgen <Content folder> [--gallery <output folder>]\n"
                     "       contentgen --icons <icon theme folder>\n";
        return 2;
    }
    const fs::path content = argv[1];
    // The folders have to exist before the writers below, since opening a file for writing does
    // not create its folder.
    for (const char* folder : {"Gfx", "Lists", "SFX", "Fonts", "Music", "Animations"})
    {
        fs::create_directories(content / folder);
    }

    bool ok = StartupScreen(content / "Gfx/StartupScreen.png");
    // From here on `ok &&` skips the remaining writers after the first failure, and the message at
    // the end covers them all.
    ok = ok && WriteText(content / "Lists/PreLoading.txt",
                         "StartupScreen Content/Gfx/StartupScreen.png\n");

    ok = ok && Arena::Write(content);
    ok = ok && ExtraArenas::Write(content);
    ok = ok && Menu::Write(content);
    ok = ok && Effects::Write(content);
    ok = ok && PowerUps::Write(content);
    ok = ok && HealthBars::Write(content);
    ok = ok && Robots::Write(content);

    ok = ok && WavWriter::Write((content / "SFX/Shot.wav").string(), ShotSound());
    ok = ok && WavWriter::Write((content / "SFX/Transform.wav").string(), TransformSound());
    // Not tied to `ok`, because an empty list is itself the sign of failure, with a message of its
    // own. The lines are kept for the sound list, which can only be written afterwards.
    const std::string voices = Voices::Write(content);
    if (voices.empty())
    {
        std::cerr << "contentgen: espeak-ng could not speak the commentator's lines\n";
        return 1;
    }
    ok = ok && WriteText(content / "SFX/SoundEffects.txt",
                         "PHSkjut Content/SFX/Shot.wav\nBollTillTorn Content/SFX/Transform.wav\n" +
                             PowerUps::SoundList() + voices);

    ok = ok && WavWriter::Write((content / "Music/MenuState.wav").string(), Music::MenuLoop());
    ok = ok && WavWriter::Write((content / "Music/PlayState.wav").string(), Music::MatchLoop());

    ok = ok && CopyFile(TextRenderer::BoldFont, content / "Fonts/DejaVuSans-Bold.ttf");
    ok = ok && CopyFile(TextRenderer::PlainFont, content / "Fonts/DejaVuSans.ttf");
    ok = ok && WriteText(content / "Fonts/Fonts.txt", "tempFont Content/Fonts/DejaVuSans-Bold.ttf\n"
                                                      "ausprobe Content/Fonts/DejaVuSans.ttf\n");
    if (!ok)
    {
        std::cerr << "contentgen: could not write the content into " << content << '\n';
        return 1;
    }
    return 0;
}
