#include "Music.h"

#include "WavWriter.h"

#include <cmath>
#include <cstdint>

namespace
{
constexpr float Pi = 3.14159265f;
constexpr float Rate = static_cast<float>(WavWriter::SampleRate);

float NoteFrequency(int semitonesFromA4)
{
    return 440.0f * std::pow(2.0f, semitonesFromA4 / 12.0f);
}

// Adds a plucked note: a soft square fading out, starting at `start` seconds.
void Pluck(std::vector<float>& out, float start, float length, float frequency, float volume)
{
    const auto first = static_cast<std::size_t>(start * Rate);
    const auto count = static_cast<std::size_t>(length * Rate);
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i)
    {
        const float t = i / Rate;
        const float wave =
            std::sin(2 * Pi * frequency * t) + 0.3f * std::sin(6 * Pi * frequency * t);
        const float envelope = std::min(1.0f, t * 200.0f) * std::exp(-t * 6.0f / length);
        out[first + i] += volume * envelope * wave;
    }
}

void Kick(std::vector<float>& out, float start, float volume)
{
    const auto first = static_cast<std::size_t>(start * Rate);
    float phase = 0.0f;
    for (std::size_t i = 0; i < static_cast<std::size_t>(0.25f * Rate) && first + i < out.size();
         ++i)
    {
        const float t = i / Rate;
        phase += (50.0f + 120.0f * std::exp(-t * 30.0f)) / Rate;
        out[first + i] += volume * std::exp(-t * 14.0f) * std::sin(2 * Pi * phase);
    }
}

void Hat(std::vector<float>& out, float start, float volume, std::uint32_t& seed)
{
    const auto first = static_cast<std::size_t>(start * Rate);
    for (std::size_t i = 0; i < static_cast<std::size_t>(0.06f * Rate) && first + i < out.size();
         ++i)
    {
        seed = seed * 1664525u + 1013904223u;
        const float noise = static_cast<float>(seed >> 8) / (1u << 23) - 1.0f;
        out[first + i] += volume * std::exp(-70.0f * (i / Rate)) * noise;
    }
}

// Bars of four beats over a chord progression; each chord is given as semitones from A4.
std::vector<float> Loop(float bpm, bool driving)
{
    const int chords[4][3] = {{0, 3, 7}, {-4, 0, 3}, {-9, -5, -2}, {-5, -2, 2}}; // Am F C G
    const float beat = 60.0f / bpm;
    const int bars = 8;
    std::vector<float> out(static_cast<std::size_t>(bars * 4 * beat * Rate));
    std::uint32_t seed = 7u;
    for (int bar = 0; bar < bars; ++bar)
    {
        const int* chord = chords[bar % 4];
        for (int step = 0; step < 8; ++step)
        {
            const float at = (bar * 4 + step * 0.5f) * beat;
            // Arpeggio up and down the chord, an octave up in the second half.
            const int note = chord[step % 3] + (bar >= 4 && step % 2 == 1 ? 12 : 0);
            Pluck(out, at, beat * 0.9f, NoteFrequency(note), driving ? 0.07f : 0.1f);
            if (driving || step % 2 == 0)
            {
                Pluck(out, at, beat * (driving ? 0.45f : 0.9f), NoteFrequency(chord[0] - 24),
                      driving ? 0.11f : 0.13f);
            }
            Hat(out, at + beat * 0.25f, driving ? 0.05f : 0.03f, seed);
            if (driving && step % 2 == 0)
            {
                Kick(out, at, 0.3f);
            }
        }
    }
    return out;
}
} // namespace

std::vector<float> Music::MenuLoop()
{
    return Loop(96.0f, false);
}

std::vector<float> Music::MatchLoop()
{
    return Loop(132.0f, true);
}
