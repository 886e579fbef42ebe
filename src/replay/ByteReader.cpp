/*
 * Decodes values from a string front to back, with one cursor and one failure flag shared by the
 * methods. Single bytes go through Byte, on which the number readers are built, and blocks through
 * Raw; both check the bounds and report through Fail. The flag is never cleared, so callers can
 * chain reads and test the result once.
 */
#include "replay/ByteReader.h"

#include <cstring>

bool ByteReader::Fail()
{
    failed = true;
    return false;
}

bool ByteReader::Byte(std::uint8_t& value)
{
    if (failed || position >= bytes.size())
    {
        return Fail();
    }
    value = static_cast<std::uint8_t>(bytes[position++]);
    return true;
}

// Gathers seven-bit groups, lowest first, while the high bit is set: 0xAC 0x02 gives 44 + (2 << 7)
// = 300.
bool ByteReader::Whole(std::uint64_t& value)
{
    value = 0;
    for (int shift = 0; shift < 64; shift += 7)
    {
        std::uint8_t byte = 0;
        if (!Byte(byte))
        {
            return false;
        }
        const std::uint64_t group = byte & 0x7fu;
        // The tenth group holds only the top bit of 64.
        if (shift == 63 && group > 1)
        {
            return Fail();
        }
        value |= group << shift;
        if ((byte & 0x80u) == 0)
        {
            return true;
        }
    }
    // Reached when even the tenth byte asks for another.
    return Fail();
}

bool ByteReader::Signed(std::int64_t& value)
{
    std::uint64_t zigzag = 0;
    if (!Whole(zigzag))
    {
        return false;
    }
    // Undoes the zigzag: an odd number has its half's bits all flipped, so 3 becomes 1 flipped,
    // which is -2.
    const std::uint64_t bits = (zigzag >> 1) ^ (~(zigzag & 1u) + 1u);
    std::memcpy(&value, &bits, sizeof value);
    return true;
}

bool ByteReader::Float(float& value)
{
    std::uint32_t bits = 0;
    for (int shift = 0; shift < 32; shift += 8)
    {
        std::uint8_t byte = 0;
        if (!Byte(byte))
        {
            return false;
        }
        bits |= static_cast<std::uint32_t>(byte) << shift;
    }
    std::memcpy(&value, &bits, sizeof value);
    return true;
}

bool ByteReader::Fixed64(std::uint64_t& value)
{
    value = 0;
    for (int shift = 0; shift < 64; shift += 8)
    {
        std::uint8_t byte = 0;
        if (!Byte(byte))
        {
            return false;
        }
        value |= static_cast<std::uint64_t>(byte) << shift;
    }
    return true;
}

bool ByteReader::Text(std::string& text, std::size_t longest)
{
    std::uint64_t length = 0;
    if (!Whole(length))
    {
        return false;
    }
    return length <= longest ? Raw(text, length) : Fail();
}

bool ByteReader::Raw(std::string& raw, std::uint64_t count)
{
    // Position never exceeds the size, so the subtraction cannot wrap, whereas adding a huge count
    // to position could.
    if (failed || count > bytes.size() - position)
    {
        return Fail();
    }
    raw.assign(bytes, position, static_cast<std::size_t>(count));
    position += static_cast<std::size_t>(count);
    return true;
}
