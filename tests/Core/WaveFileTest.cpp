// The game's own reader of plain WAV files gives exactly the samples the audio library's
// reader gives, and leaves every other kind of file to that reader.
#include "Core/WaveFile.h"

#include "support/TempFolder.h"

#include <SFML/Audio/InputSoundFile.hpp>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
// Builds small WAV files byte by byte and gives them to WaveFile, the game's own reader. Files it
// must accept are written to a folder, read by WaveFile and by sf::InputSoundFile, and compared in
// samples, channels and rate. Files it must refuse have to make Read return false and leave no
// samples. The builders nest: numbers become little-endian bytes, these become chunks, and the
// chunks go into one RIFF file.
std::string Little(std::uint32_t value, int bytes)
{
    std::string text;
    for (int n = 0; n < bytes; ++n)
    {
        // The lowest byte goes first: 22050 is 0x5622, so four bytes come out as 22 56 00 00 in
        // hex. A count above 4 would shift by the full width of the value, which C++ leaves
        // undefined.
        text += static_cast<char>((value >> (8 * n)) & 0xff);
    }
    return text;
}

// The size is given apart from the body so that a chunk can claim more bytes than it holds. No pad
// byte follows an odd body; the next chunk starts right after it.
std::string Chunk(const std::string& name, const std::string& body, std::uint32_t size)
{
    return name + Little(size, 4) + body;
}

std::string Chunk(const std::string& name, const std::string& body)
{
    return Chunk(name, body, static_cast<std::uint32_t>(body.size()));
}

std::string Format(unsigned tag, unsigned channels, unsigned bits, unsigned rate = 22050)
{
    // Bytes of one sample for all channels together: stereo at 16 bits gives 2 * 16 / 8 = 4.
    const unsigned frame = channels * bits / 8;
    // The body is 16 bytes: 2 + 2 + 4 + 4 + 2 + 2. Cases that cut or lengthen a fmt chunk count on
    // that.
    return Chunk("fmt ", Little(tag, 2) + Little(channels, 2) + Little(rate, 4) +
                             Little(rate * frame, 4) + Little(frame, 2) + Little(bits, 2));
}

// Samples that cover the whole range, negative ones and both bytes' extremes included.
std::string SampleBytes(int count)
{
    std::string bytes;
    for (int n = 0; n < count; ++n)
    {
        // Sample 0 is -32768, sample 1 is -24849, and from sample 9 on the values wrap around. As
        // 7919 is odd, no value comes back within 65536 samples, so a skipped or shifted sample
        // shows up in a comparison.
        bytes += Little(static_cast<std::uint32_t>((n * 7919 - 32768) & 0xffff), 2);
    }
    return bytes;
}

std::string Riff(const std::string& chunks)
{
    // The RIFF size counts the four letters of WAVE and the chunks, but not the eight bytes before
    // them.
    return "RIFF" + Little(static_cast<std::uint32_t>(chunks.size() + 4), 4) + "WAVE" + chunks;
}

// When the file does not open, the result is empty and channels and rate keep what the caller put
// in them.
std::vector<sf::Int16> LibrarySamples(const std::string& path, unsigned& channels, unsigned& rate)
{
    sf::InputSoundFile file;
    if (!file.openFromFile(path))
    {
        return {};
    }
    std::vector<sf::Int16> samples(static_cast<std::size_t>(file.getSampleCount()));
    // Cut to what was really read, so that a short read does not leave zeros at the end.
    samples.resize(static_cast<std::size_t>(file.read(samples.data(), samples.size())));
    channels = file.getChannelCount();
    rate = file.getSampleRate();
    return samples;
}

TEST(WaveFile, ReadsThePlainFilesTheAudioLibraryReadsToTheSameSamples)
{
    const struct
    {
        const char* what;
        std::string file;
        // Counted over all channels: the stereo case has 900 samples, which are 450 pairs. The odd
        // byte case holds 41 bytes and still gives 20 samples.
        std::size_t samples;
    } cases[] = {
        {"mono", Riff(Format(1, 1, 16) + Chunk("data", SampleBytes(1000))), 1000},
        {"stereo at 44.1 kHz", Riff(Format(1, 2, 16, 44100) + Chunk("data", SampleBytes(900))),
         900},
        {"chunks of other kinds around them, one of an odd size",
         Riff(Format(1, 1, 16) + Chunk("LIST", "odd") + Chunk("fact", "1234") +
              Chunk("data", SampleBytes(300)) + Chunk("cue ", "zz")),
         300},
        {"a longer fmt chunk",
         Riff(Chunk("fmt ", Format(1, 1, 16).substr(8) + Little(0, 2)) +
              Chunk("data", SampleBytes(10))),
         10},
        {"an odd byte after the last sample",
         Riff(Format(1, 1, 16) + Chunk("data", SampleBytes(20) + "x")), 20},
    };
    TempFolder folder;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string path = folder.Write("sound.wav", c.file).string();
        WaveFile wave;
        ASSERT_TRUE(wave.Read(path));
        unsigned channels = 0;
        unsigned rate = 0;
        const std::vector<sf::Int16> expected = LibrarySamples(path, channels, rate);
        // Without this count, a library reader that failed would give an empty list, and the
        // comparison below would say little.
        EXPECT_EQ(expected.size(), c.samples);
        EXPECT_EQ(wave.Samples(), expected);
        EXPECT_EQ(wave.Channels(), channels);
        EXPECT_EQ(wave.SampleRate(), rate);
    }
}

TEST(WaveFile, ReadsTheGamesOwnSoundsAsTheAudioLibraryDoes)
{
    for (const char* sound : {"Content/SFX/Shot.wav", "Content/Voices/voice_start_2.wav"})
    {
        SCOPED_TRACE(sound);
        const std::string path = std::string(TF_GAME_DIR) + "/" + sound;
        WaveFile wave;
        ASSERT_TRUE(wave.Read(path));
        unsigned channels = 0;
        unsigned rate = 0;
        const std::vector<sf::Int16> expected = LibrarySamples(path, channels, rate);
        // These files have no expected count in the test, so at least an empty result from the
        // library must not pass as agreement.
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(wave.Samples(), expected);
        EXPECT_EQ(wave.Channels(), channels);
        EXPECT_EQ(wave.SampleRate(), rate);
    }
}

TEST(WaveFile, LeavesEveryOtherKindOfFileToTheAudioLibrary)
{
    // Each row breaks one thing. The six channels get 60 samples, ten full frames, so it is the
    // channel count that is refused and not a ragged end. The cut LIST chunk claims 400 bytes
    // where only 20 follow.
    const struct
    {
        const char* what;
        std::string file;
    } cases[] = {
        {"8-bit samples", Riff(Format(1, 1, 8) + Chunk("data", SampleBytes(10)))},
        {"24-bit samples", Riff(Format(1, 1, 24) + Chunk("data", SampleBytes(30)))},
        {"floating-point samples", Riff(Format(3, 1, 16) + Chunk("data", SampleBytes(10)))},
        {"the extensible format", Riff(Format(0xfffe, 1, 16) + Chunk("data", SampleBytes(10)))},
        {"six channels", Riff(Format(1, 6, 16) + Chunk("data", SampleBytes(60)))},
        {"no channel", Riff(Format(1, 0, 16) + Chunk("data", SampleBytes(10)))},
        {"no sample rate", Riff(Format(1, 1, 16, 0) + Chunk("data", SampleBytes(10)))},
        {"a fmt chunk cut short", Riff(Chunk("fmt ", Format(1, 1, 16).substr(8, 12)))},
        {"a chunk before the format",
         Riff(Chunk("LIST", "ab") + Format(1, 1, 16) + Chunk("data", SampleBytes(10)))},
        {"samples before their format", Riff(Chunk("data", SampleBytes(10)) + Format(1, 1, 16))},
        {"no data chunk", Riff(Format(1, 1, 16))},
        {"samples cut short", Riff(Format(1, 1, 16) + Chunk("data", SampleBytes(50), 4000))},
        {"a chunk cut short before the samples",
         Riff(Format(1, 1, 16) + Chunk("LIST", "ab", 400) + Chunk("data", SampleBytes(5)))},
        {"no RIFF header", "OggS" + SampleBytes(40)},
        {"a RIFF file of another kind", "RIFF" + Little(4, 4) + "AVI "},
        {"nothing at all", ""},
    };
    TempFolder folder;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        WaveFile wave;
        EXPECT_FALSE(wave.Read(folder.Write("sound.wav", c.file).string()));
        // A refusal must not leave half-read samples behind for a caller to play.
        EXPECT_TRUE(wave.Samples().empty());
    }
    WaveFile wave;
    EXPECT_FALSE(wave.Read((folder.path / "missing.wav").string()));
    // On Linux a folder can be opened like a file and fails only when it is read, so this is
    // another path than the missing file.
    EXPECT_FALSE(wave.Read(folder.path.string()));
}
} // namespace
