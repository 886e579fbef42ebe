#include "Music.h"

#include "WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>

namespace
{
constexpr float Pi = 3.14159265f;
constexpr float Rate = static_cast<float>(WavWriter::SampleRate);

// The game plays its music at 30 of 100 at first, under the commentator's voice at full
// volume: loud enough in the file to be heard there, with its peaks kept below half scale
// so that even at full music volume a voice over it does not clip.
constexpr float Ceiling = 0.47f;

float NoteFrequency(int semitonesFromA4)
{
    return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f);
}

std::size_t SampleAt(float seconds)
{
    return static_cast<std::size_t>(seconds * Rate);
}

// Adds a plucked note: a soft square fading out, starting at `start` seconds.
void Pluck(std::vector<float>& out, float start, float length, float frequency, float volume)
{
    const std::size_t first = SampleAt(start);
    const std::size_t count = SampleAt(length);
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i)
    {
        const float t = static_cast<float>(i) / Rate;
        const float wave =
            std::sin(2 * Pi * frequency * t) + 0.3f * std::sin(6 * Pi * frequency * t);
        const float envelope = std::min(1.0f, t * 200.0f) * std::exp(-t * 6.0f / length);
        out[first + i] += volume * envelope * wave;
    }
}

// Adds a held chord note: two slightly detuned voices rich in low harmonics, swelling in
// and fading out before `length` is over, so nothing rings across the loop's seam.
void Pad(std::vector<float>& out, float start, float length, float frequency, float volume)
{
    const std::size_t first = SampleAt(start);
    const std::size_t count = SampleAt(length);
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i)
    {
        const float t = static_cast<float>(i) / Rate;
        float wave = 0.0f;
        for (const float detune : {0.9985f, 1.0015f})
        {
            for (int harmonic = 1; harmonic <= 5; ++harmonic)
            {
                const auto k = static_cast<float>(harmonic);
                wave += std::sin(2 * Pi * frequency * detune * k * t) / (k * k);
            }
        }
        const float envelope = std::min(1.0f, t / 0.12f) * std::min(1.0f, (length - t) / 0.2f);
        out[first + i] += volume * 0.5f * envelope * wave;
    }
}

// Adds a bass note: a round tone with a little bite at its start.
void Bass(std::vector<float>& out, float start, float length, float frequency, float volume)
{
    const std::size_t first = SampleAt(start);
    const std::size_t count = SampleAt(length);
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i)
    {
        const float t = static_cast<float>(i) / Rate;
        const float wave = std::sin(2 * Pi * frequency * t) +
                           0.35f * std::exp(-t * 8.0f) * std::sin(4 * Pi * frequency * t);
        const float envelope = std::min(1.0f, t * 150.0f) * std::min(1.0f, (length - t) * 40.0f);
        out[first + i] += volume * envelope * wave;
    }
}

void Kick(std::vector<float>& out, float start, float volume)
{
    const std::size_t first = SampleAt(start);
    float phase = 0.0f;
    for (std::size_t i = 0; i < SampleAt(0.25f) && first + i < out.size(); ++i)
    {
        const float t = static_cast<float>(i) / Rate;
        phase += (50.0f + 120.0f * std::exp(-t * 30.0f)) / Rate;
        out[first + i] += volume * std::exp(-t * 14.0f) * std::sin(2 * Pi * phase);
    }
}

float NextNoise(std::uint32_t& seed)
{
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 23) - 1.0f;
}

void Hat(std::vector<float>& out, float start, float volume, std::uint32_t& seed)
{
    const std::size_t first = SampleAt(start);
    for (std::size_t i = 0; i < SampleAt(0.06f) && first + i < out.size(); ++i)
    {
        const float t = static_cast<float>(i) / Rate;
        out[first + i] += volume * std::exp(-70.0f * t) * NextNoise(seed);
    }
}

// A clap on the off-beat: a short burst of noise over a body tone.
void Clap(std::vector<float>& out, float start, float volume, std::uint32_t& seed)
{
    const std::size_t first = SampleAt(start);
    for (std::size_t i = 0; i < SampleAt(0.15f) && first + i < out.size(); ++i)
    {
        const float t = static_cast<float>(i) / Rate;
        const float body = std::sin(2 * Pi * 190.0f * t) * std::exp(-t * 40.0f);
        out[first + i] += volume * std::exp(-t * 22.0f) * (0.7f * NextNoise(seed) + 0.3f * body);
    }
}

float Rms(const std::vector<float>& samples)
{
    double sum = 0.0;
    for (float sample : samples)
    {
        sum += static_cast<double>(sample) * sample;
    }
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

// The least of `values` within `reach` samples either side of each.
std::vector<float> LeastNearby(const std::vector<float>& values, std::size_t reach)
{
    std::vector<float> least(values.size());
    std::deque<std::size_t> window; // indices whose values rise from front to back
    for (std::size_t i = 0; i < values.size() + reach; ++i)
    {
        if (i < values.size())
        {
            while (!window.empty() && values[window.back()] >= values[i])
            {
                window.pop_back();
            }
            window.push_back(i);
        }
        while (window.front() + 2 * reach < i)
        {
            window.pop_front();
        }
        if (i >= reach)
        {
            least[i - reach] = values[window.front()];
        }
    }
    return least;
}

// The mean of `values` within `reach` samples either side of each.
std::vector<float> MeanNearby(const std::vector<float>& values, std::size_t reach)
{
    std::vector<double> sums(values.size() + 1, 0.0);
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        sums[i + 1] = sums[i] + values[i];
    }
    std::vector<float> mean(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        const std::size_t from = i > reach ? i - reach : 0;
        const std::size_t to = std::min(values.size(), i + reach + 1);
        mean[i] = static_cast<float>((sums[to] - sums[from]) / static_cast<double>(to - from));
    }
    return mean;
}

// Lowers the gain smoothly around every peak that would pass the ceiling: the gain each
// sample needs, held for a few milliseconds either side, then eased over half that, so
// the gain at a peak is never more than the peak needs.
std::vector<float> Limited(const std::vector<float>& samples)
{
    const std::size_t hold = SampleAt(0.005f);
    std::vector<float> needed(samples.size());
    std::transform(samples.begin(), samples.end(), needed.begin(),
                   [](float sample)
                   { return std::abs(sample) > Ceiling ? Ceiling / std::abs(sample) : 1.0f; });
    const std::vector<float> gain = MeanNearby(LeastNearby(needed, hold), hold / 2);
    std::vector<float> limited(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
    {
        limited[i] = std::clamp(samples[i] * gain[i], -Ceiling, Ceiling);
    }
    return limited;
}

// Brings a loop to `loudness` (RMS) under the ceiling, raising it and limiting its peaks.
std::vector<float> Mastered(const std::vector<float>& mix, float loudness)
{
    float gain = loudness / Rms(mix);
    std::vector<float> mastered;
    for (int round = 0; round < 40; ++round)
    {
        std::vector<float> raised(mix.size());
        std::transform(mix.begin(), mix.end(), raised.begin(),
                       [gain](float sample) { return sample * gain; });
        mastered = Limited(raised);
        const float reached = Rms(mastered);
        if (reached >= loudness * 0.995f)
        {
            break;
        }
        gain *= loudness / reached;
    }
    return mastered;
}

// Bars of four beats over a chord progression; each chord is given as semitones from A4.
std::vector<float> Loop(float bpm, bool driving)
{
    const int chords[4][3] = {{0, 3, 7}, {-4, 0, 3}, {-9, -5, -2}, {-5, -2, 2}}; // Am F C G
    const float beat = 60.0f / bpm;
    const int bars = 8;
    std::vector<float> out(SampleAt(bars * 4 * beat));
    std::uint32_t seed = 7u;
    for (int bar = 0; bar < bars; ++bar)
    {
        const int* chord = chords[bar % 4];
        const float barStart = static_cast<float>(bar) * 4 * beat;
        for (int note = 0; note < 3; ++note)
        {
            Pad(out, barStart, 4 * beat, NoteFrequency(chord[note] - 12), driving ? 0.05f : 0.07f);
        }
        for (int step = 0; step < 8; ++step)
        {
            const float at = barStart + static_cast<float>(step) * 0.5f * beat;
            // Arpeggio up and down the chord, an octave up in the second half.
            const int note = chord[step % 3] + (bar >= 4 && step % 2 == 1 ? 12 : 0);
            Pluck(out, at, beat * 0.9f, NoteFrequency(note), driving ? 0.07f : 0.08f);
            if (driving || step % 2 == 0)
            {
                Bass(out, at, beat * (driving ? 0.45f : 0.95f), NoteFrequency(chord[0] - 24),
                     driving ? 0.12f : 0.1f);
            }
            Hat(out, at + beat * 0.25f, driving ? 0.05f : 0.025f, seed);
            if (driving && step % 2 == 0)
            {
                Kick(out, at, 0.16f);
            }
            if (driving && step % 4 == 2)
            {
                Clap(out, at, 0.08f, seed);
            }
        }
    }
    return out;
}
} // namespace

std::vector<float> Music::MenuLoop()
{
    return Mastered(Loop(96.0f, false), 0.18f);
}

std::vector<float> Music::MatchLoop()
{
    return Mastered(Loop(132.0f, true), 0.2f);
}
