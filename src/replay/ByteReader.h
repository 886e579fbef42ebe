#pragma once

#include <cstdint>
#include <string>

// Reads what a ByteWriter wrote, never past the end: once a value does not fit in what is
// left, or is longer than its kind allows, every later read fails too and `Failed` says so.
class ByteReader
{
public:
    // Reads `bytes`, which must outlive the reader.
    explicit ByteReader(const std::string& read) : bytes(read) {}

    bool Whole(std::uint64_t& value);
    bool Signed(std::int64_t& value);
    bool Float(float& value);
    bool Fixed64(std::uint64_t& value);
    bool Byte(std::uint8_t& value);
    // A text of at most `longest` bytes.
    bool Text(std::string& text, std::size_t longest);
    // The next `count` bytes as they are.
    bool Raw(std::string& raw, std::uint64_t count);

    bool AtEnd() const { return !failed && position == bytes.size(); }
    bool Failed() const { return failed; }
    std::size_t Position() const { return position; }

private:
    bool Fail();

    const std::string& bytes;
    std::size_t position = 0;
    bool failed = false;
};
