/*
 * Appends values to a byte string in the layouts ByteReader takes apart, lowest part first by
 * shifts, so the machine's byte order does not matter.
 */
#include "replay/ByteWriter.h"

#include <cstring>

void ByteWriter::Whole(std::uint64_t value)
{
    while (value >= 0x80u)
    {
        // A set high bit means more follows: 300 goes out as 0xAC, then 0x02.
        Byte(static_cast<std::uint8_t>((value & 0x7fu) | 0x80u));
        value >>= 7;
    }
    Byte(static_cast<std::uint8_t>(value));
}

void ByteWriter::Signed(std::int64_t value)
{
    const auto bits = static_cast<std::uint64_t>(value);
    // Small negatives stay short: -2 becomes 3 and 2 becomes 4.
    Whole((bits << 1) ^ (value < 0 ? ~std::uint64_t(0) : std::uint64_t(0)));
}

void ByteWriter::Float(float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int shift = 0; shift < 32; shift += 8)
    {
        Byte(static_cast<std::uint8_t>((bits >> shift) & 0xffu));
    }
}

void ByteWriter::Fixed64(std::uint64_t value)
{
    for (int shift = 0; shift < 64; shift += 8)
    {
        Byte(static_cast<std::uint8_t>((value >> shift) & 0xffu));
    }
}

void ByteWriter::Text(const std::string& text)
{
    Whole(text.size());
    bytes += text;
}
