#pragma once

#include <string>
#include <vector>

// Writes mono 16-bit PCM WAV files. The generator writes its sounds itself, so the build
// needs no sound card.
class WavWriter
{
public:
    static constexpr unsigned SampleRate = 44100;

    // Samples from -1 to 1 (clipped beyond); false when the file cannot be written.
    static bool Write(const std::string& path, const std::vector<float>& samples);
};
