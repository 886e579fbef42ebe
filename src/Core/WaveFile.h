#pragma once

#include <SFML/Config.hpp>
#include <string>
#include <vector>

// The samples of a plain WAV file: uncompressed 16-bit samples, one or two channels, which
// is how the game's sounds are made. Read in one go: the audio library's own reader takes
// them one sample at a time, a tenth of the game's start-up.
class WaveFile
{
public:
    // False when `path` is not a plain file holding such a sound; the audio library's
    // reader then takes it, with its own words on what is wrong.
    bool Read(const std::string& path);
    // The same from the file's bytes.
    bool Parse(const std::vector<char>& bytes);

    const std::vector<sf::Int16>& Samples() const { return samples; }
    unsigned int Channels() const { return channels; }
    unsigned int SampleRate() const { return sampleRate; }

private:
    bool ReadFormat(const char* chunk, std::size_t size);
    void ReadSamples(const char* chunk, std::size_t size);

    std::vector<sf::Int16> samples; // the channels interleaved
    unsigned int channels = 0;
    unsigned int sampleRate = 0;
};
