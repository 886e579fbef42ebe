#include "PickUpSounds.h"

#include "WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{
constexpr float Pi = 3.14159265f;
constexpr float Rate = static_cast<float>(WavWriter::SampleRate);

std::vector<float> Silence(float seconds)
{
    return std::vector<float>(static_cast<std::size_t>(seconds * Rate));
}

float Time(std::size_t sample)
{
    return static_cast<float>(sample) / Rate;
}

// A fixed noise, so every build writes the same sounds.
float NextNoise(std::uint32_t& seed)
{
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 23) - 1.0f;
}

// A bell-like note from `start` seconds: a sine with a touch of its octave, ringing out.
void Chime(std::vector<float>& out, float start, float frequency, float volume)
{
    const auto first = static_cast<std::size_t>(start * Rate);
    for (std::size_t i = 0; first + i < out.size(); ++i)
    {
        const float t = Time(i);
        const float wave =
            std::sin(2 * Pi * frequency * t) + 0.35f * std::sin(4 * Pi * frequency * t);
        out[first + i] += volume * std::min(1.0f, t * 400.0f) * std::exp(-t * 9.0f) * wave;
    }
}
} // namespace

std::vector<float> PickUpSounds::Energy()
{
    // A major arpeggio running up: C6, E6, G6, C7.
    std::vector<float> out = Silence(0.55f);
    const float notes[] = {1046.5f, 1318.5f, 1568.0f, 2093.0f};
    for (int i = 0; i < 4; ++i)
    {
        Chime(out, 0.05f * static_cast<float>(i), notes[i], 0.22f);
    }
    return out;
}

std::vector<float> PickUpSounds::Speed()
{
    // Noise swept up through a resonant band, over a tone gliding up two octaves.
    std::vector<float> out = Silence(0.4f);
    std::uint32_t seed = 99u;
    float low = 0.0f, band = 0.0f, phase = 0.0f;
    for (std::size_t i = 0; i < out.size(); ++i)
    {
        const float t = Time(i);
        const float rise = t / 0.4f;
        const float frequency = 300.0f * std::pow(4.0f, rise);
        // A state-variable filter tuned to the glide.
        const float tuning = 2.0f * std::sin(Pi * std::min(frequency * 2.0f, 8000.0f) / Rate);
        const float high = NextNoise(seed) - low - 0.4f * band;
        band += tuning * high;
        low += tuning * band;
        phase += frequency / Rate;
        const float envelope = std::min(1.0f, t * 30.0f) * (1.0f - rise) * (1.0f - rise);
        out[i] = envelope * (0.5f * band + 0.25f * std::sin(2 * Pi * phase));
    }
    return out;
}

std::vector<float> PickUpSounds::Damage()
{
    // Two metal clicks, the bolt back and home, then a low square hum charging up.
    std::vector<float> out = Silence(0.45f);
    std::uint32_t seed = 31u;
    for (const float click : {0.0f, 0.09f})
    {
        const auto first = static_cast<std::size_t>(click * Rate);
        for (std::size_t i = 0; i < static_cast<std::size_t>(0.04f * Rate); ++i)
        {
            const float t = Time(i);
            const float ring = std::sin(2 * Pi * 2400.0f * t) * 0.5f + NextNoise(seed) * 0.5f;
            out[first + i] += 0.6f * std::exp(-t * 120.0f) * ring;
        }
    }
    float phase = 0.0f;
    const auto humStart = static_cast<std::size_t>(0.12f * Rate);
    for (std::size_t i = humStart; i < out.size(); ++i)
    {
        const float t = Time(i - humStart);
        phase += (110.0f + 110.0f * t / 0.33f) / Rate;
        const float square = std::sin(2 * Pi * phase) > 0.0f ? 1.0f : -1.0f;
        const float envelope = std::min(1.0f, t * 40.0f) * std::exp(-t * 6.0f);
        out[i] += 0.18f * envelope * (square + 0.6f * std::sin(4 * Pi * phase));
    }
    return out;
}
