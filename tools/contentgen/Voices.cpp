/*
 * Builds the list of spoken lines and takes each through one chain: espeak-ng writes a scratch
 * WAV, its samples are read back, brought to WavWriter's rate, levelled and saved under the clip's
 * alias. The clips share one scratch path, so they are spoken strictly one after another, and each
 * child process must finish before its output is read. Failure travels as an empty result: one
 * clip without samples makes the whole returned list empty.
 */
#include "Voices.h"

#include "Palette.h"
#include "WavWriter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sys/wait.h>

// POSIX leaves this declaration to the program. It is handed to the child so that it runs in the
// same environment.
extern char** environ;

namespace fs = std::filesystem;

namespace
{
// One voice for every line: a bright, quick announcer.
const char* const SpeechArguments[] = {"-v", "en-us+m3", "-s", "168", "-p", "62", "-a", "180"};

std::string Lower(std::string text)
{
    // The lambda takes an unsigned char because std::tolower is undefined for most negative
    // values, which a plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

void AddLines(std::vector<Voices::Clip>& clips, const std::string& prefix,
              std::initializer_list<const char*> lines)
{
    int number = 1;
    for (const char* line : lines)
    {
        clips.push_back({prefix + std::to_string(number++), line});
    }
}

// Little-endian, so it starts at the highest byte and shifts the others in below it: 44 AC 00 00
// gives 0xAC44, or 44100. The caller must make sure that four bytes are there from `at` on.
std::uint32_t Read32(const std::string& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
    {
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

// The 16-bit mono samples of a WAV file, scaled to -1…1. The speech engine writes its
// data size as "unknown" when it streams, so the data run to the end of the file.
std::vector<float> ReadSamples(const fs::path& file, unsigned& sampleRate)
{
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<float> samples;
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0)
    {
        return samples;
    }
    sampleRate = Read32(bytes, 24);
    // The chunks start after the 12 bytes of the RIFF header. Each has a 4-byte tag and a 4-byte
    // size before its content, hence the step of 8 plus the size.
    std::size_t at = 12;
    while (at + 8 <= bytes.size() && bytes.compare(at, 4, "data") != 0)
    {
        at += 8 + Read32(bytes, at + 4);
    }
    // Without a data chunk, `at` is already too near the end for this loop to run, and the result
    // stays empty. An odd last byte is dropped.
    for (at += 8; at + 1 < bytes.size(); at += 2)
    {
        const auto value = static_cast<std::int16_t>(
            static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8);
        samples.push_back(value / 32768.0f);
    }
    return samples;
}

// To the game's sample rate, by linear interpolation.
std::vector<float> Resample(const std::vector<float>& samples, unsigned from)
{
    // With no samples, size() - 1 below would wrap round to a huge number; with a rate of 0 the
    // step would be 0 and the loop would never end.
    if (samples.empty() || from == 0)
    {
        return samples;
    }
    const double step = static_cast<double>(from) / WavWriter::SampleRate;
    std::vector<float> out;
    // Stops short of the last sample so that i + 1 stays in range. From 22050 Hz the step is 0.5,
    // so every second output lies midway between two inputs.
    for (double at = 0.0; at < static_cast<double>(samples.size() - 1); at += step)
    {
        const auto i = static_cast<std::size_t>(at);
        const auto t = static_cast<float>(at - static_cast<double>(i));
        out.push_back(samples[i] * (1.0f - t) + samples[i + 1] * t);
    }
    return out;
}

// Loud and even over the music: normalise, then round off the peaks.
void Present(std::vector<float>& samples)
{
    float peak = 0.0f;
    for (float s : samples)
    {
        peak = std::max(peak, std::abs(s));
    }
    // Silence has no peak to divide by and stays as it is.
    if (peak <= 0.0f)
    {
        return;
    }
    for (float& s : samples)
    {
        // The loudest sample lands on 0.92 and quieter ones are lifted more: half the peak becomes
        // about 0.66 instead of 0.46.
        s = 0.92f * std::tanh(1.6f * s / peak) / std::tanh(1.6f);
    }
}
} // namespace

std::vector<Voices::Clip> Voices::All()
{
    std::vector<Clip> clips;
    AddLines(clips, "voice_start_",
             {"Let the battle begin!", "Robots, roll out!", "Fight! Push them off the edge!",
              "Here we go! Last robot rolling wins!"});
    for (const Palette::PlayerLook& player : Palette::Players)
    {
        const std::string name = player.name;
        clips.push_back({"voice_hit_" + Lower(name) + "_1", name + " takes a hit!"});
        clips.push_back({"voice_hit_" + Lower(name) + "_2", "Ouch! Right on " + name + "!"});
    }
    AddLines(clips, "voice_hit_any_",
             {"Direct hit!", "That one stung!", "Boom! Nice shot!", "Energy draining fast!"});
    AddLines(clips, "voice_quiet_",
             {"Hello? Is anybody still playing?", "Wake up, robots!", "Come on, roll, roll, roll!",
              "The crowd is getting bored!"});
    AddLines(
        clips, "voice_sudden_death_",
        {"Sudden death! The platform is shrinking!", "Sudden death! Get to the middle, robots!"});
    AddLines(clips, "voice_series_",
             {"And that wins the series! What an evening!",
              "Champion of the series! Everyone starts again!"});
    return clips;
}

std::vector<float> Voices::Speak(const std::string& text, const fs::path& scratch)
{
    // Run directly, without a shell: the text is only ever an argument.
    std::vector<std::string> arguments{"espeak-ng"};
    arguments.insert(arguments.end(), std::begin(SpeechArguments), std::end(SpeechArguments));
    arguments.insert(arguments.end(), {"-w", scratch.string(), text});
    std::vector<char*> argv;
    for (std::string& argument : arguments)
    {
        // These pointers lead into the strings of `arguments`, which therefore has to be complete
        // before this loop and unchanged until the child has been started.
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    int status = 0;
    // The order matters: there is a child to wait for only after a successful start, and an exit
    // code only if it ended normally.
    if (posix_spawnp(&child, "espeak-ng", nullptr, nullptr, argv.data(), environ) != 0 ||
        waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    {
        return {};
    }
    unsigned rate = 0;
    const std::vector<float> spoken = ReadSamples(scratch, rate);
    std::vector<float> samples = Resample(spoken, rate);
    Present(samples);
    return samples;
}

std::string Voices::Write(const fs::path& content)
{
    fs::create_directories(content / "Voices");
    const fs::path scratch = content / "Voices/speaking.tmp.wav";
    std::string list;
    for (const Clip& clip : All())
    {
        const std::vector<float> samples = Speak(clip.text, scratch);
        const std::string file = "Content/Voices/" + clip.alias + ".wav";
        if (samples.empty() ||
            !WavWriter::Write((content / "Voices" / (clip.alias + ".wav")).string(), samples))
        {
            fs::remove(scratch);
            return {};
        }
        list += clip.alias + " " + file + "\n";
    }
    fs::remove(scratch);
    return list;
}
