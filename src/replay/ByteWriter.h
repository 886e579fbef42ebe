#pragma once

#include <cstdint>
#include <string>

// Writes the replay format's values: whole numbers as variable-length groups of seven bits
// (small ones take a byte), signed ones zig-zagged first, floats by their 32 bits.
class ByteWriter
{
public:
    void Whole(std::uint64_t value);
    void Signed(std::int64_t value);
    void Float(float value);
    void Fixed64(std::uint64_t value);
    void Text(const std::string& text); // its length, then its bytes
    void Byte(std::uint8_t value) { bytes.push_back(static_cast<char>(value)); }
    void Raw(const std::string& raw) { bytes += raw; }

    const std::string& Bytes() const { return bytes; }
    std::string& Bytes() { return bytes; }

private:
    std::string bytes;
};
