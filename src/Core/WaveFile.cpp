/*
 * Takes a sound's bytes apart in one pass over the file's chunks. Parse accepts the header, has
 * ReadFormat fill in the channels and rate from the first chunk, then skips ahead to the first
 * data chunk, which ReadSamples copies out. The results are meant for use only after a true
 * return.
 */
#include "Core/WaveFile.h"

#include "Core/GameFile.h"

#include <cstring>

namespace
{
constexpr std::size_t RiffHeaderSize = 12;
constexpr std::size_t ChunkHeaderSize = 8;
constexpr std::size_t FormatSize = 16;
constexpr unsigned PcmFormat = 1;
constexpr unsigned BitsPerSample = 16;

// The bytes go through unsigned char because a plain char may be negative and would then fill the
// upper bits. Bytes 0x34 0x12 give 0x1234.
unsigned Little16(const char* at)
{
    return static_cast<unsigned>(static_cast<unsigned char>(at[0])) |
           static_cast<unsigned>(static_cast<unsigned char>(at[1])) << 8;
}

std::uint32_t Little32(const char* at)
{
    return static_cast<std::uint32_t>(Little16(at)) | static_cast<std::uint32_t>(Little16(at + 2))
                                                          << 16;
}

bool Named(const char* at, const char* name)
{
    return std::memcmp(at, name, 4) == 0;
}
} // namespace

bool WaveFile::Read(const std::string& path)
{
    std::vector<char> bytes;
    std::string why;
    // If the file cannot be read, Parse does not run and the samples of an earlier read stay.
    return GameFile::Read(path, GameFile::Kind::Sound, bytes, why) == GameFile::Outcome::Read &&
           Parse(bytes);
}

bool WaveFile::Parse(const std::vector<char>& bytes)
{
    samples.clear();
    channels = 0;
    if (bytes.size() < RiffHeaderSize || !Named(bytes.data(), "RIFF") ||
        !Named(bytes.data() + 8, "WAVE"))
    {
        return false;
    }
    std::size_t at = RiffHeaderSize;
    while (at + ChunkHeaderSize <= bytes.size())
    {
        const char* chunk = bytes.data() + at + ChunkHeaderSize;
        const std::size_t left = bytes.size() - at - ChunkHeaderSize;
        // Compared with what is left rather than added to `at`, so a huge size cannot overflow; it
        // also keeps `at` within the file when the chunk is skipped.
        const std::size_t size = Little32(bytes.data() + at + 4);
        // A file cut short: the audio library's reader refuses it in its own words.
        if (size > left)
        {
            return false;
        }
        // The format comes first, as the audio library's reader wants it.
        if (at == RiffHeaderSize)
        {
            if (!Named(bytes.data() + at, "fmt ") || !ReadFormat(chunk, size))
            {
                return false;
            }
        }
        else if (Named(bytes.data() + at, "data"))
        {
            ReadSamples(chunk, size);
            return true;
        }
        // Taken as the audio library's reader takes them: without a padding byte after
        // an odd size.
        at += ChunkHeaderSize + size;
    }
    return false;
}

bool WaveFile::ReadFormat(const char* chunk, std::size_t size)
{
    // The size is tested first, since the fields read here reach up to byte 16; further bytes are
    // ignored.
    if (size < FormatSize || Little16(chunk) != PcmFormat || Little16(chunk + 14) != BitsPerSample)
    {
        return false;
    }
    channels = Little16(chunk + 2);
    sampleRate = Little32(chunk + 4);
    if (channels < 1 || channels > 2 || sampleRate == 0)
    {
        channels = 0;
        return false;
    }
    return true;
}

void WaveFile::ReadSamples(const char* chunk, std::size_t size)
{
    // An odd last byte is dropped: 5 bytes give 2 samples.
    const std::size_t count = size / 2;
    samples.resize(count);
    for (std::size_t n = 0; n < count; ++n)
    {
        // The cast brings back the sign: 0xFFFF becomes -1.
        samples[n] = static_cast<sf::Int16>(Little16(chunk + 2 * n));
    }
}
