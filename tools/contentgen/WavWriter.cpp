/*
 * Writes a 44-byte header and then the samples, all little-endian and byte by byte, so the result
 * doesn't depend on the machine's byte order. The sizes in the header are worked out from the
 * sample count before any data are written.
 */
#include "WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace
{
void Put32(std::ofstream& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
    {
        out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

void Put16(std::ofstream& out, std::uint16_t value)
{
    out.put(static_cast<char>(value & 0xFF));
    out.put(static_cast<char>(value >> 8));
}
} // namespace

bool WavWriter::Write(const std::string& path, const std::vector<float>& samples)
{
    std::ofstream out(path, std::ios::binary);
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // Counts what follows this field: 36 more header bytes plus the data, so 40 for two samples.
    Put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1); // PCM
    Put16(out, 1); // mono
    Put32(out, SampleRate);
    Put32(out, SampleRate * 2);
    Put16(out, 2);
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, dataBytes);
    for (float sample : samples)
    {
        const float clipped = std::clamp(sample, -1.0f, 1.0f);
        // Full scale maps to ±32767; going through int16_t keeps negative values in two's
        // complement.
        Put16(out,
              static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(clipped * 32767))));
    }
    return static_cast<bool>(out);
}
