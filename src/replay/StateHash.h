#pragma once

#include <cstdint>
#include <string>

// A 64-bit FNV-1a hash of what is added, in the order it is added: of the robots' state at a
// checkpoint, of the rules' files, of a replay file's bytes. Floats count by their bits, so
// the slightest difference shows.
class StateHash
{
public:
    void Add(float value);
    void Add(std::uint64_t value);
    void Add(const std::string& bytes);
    void Add(const char* bytes, std::size_t count);
    std::uint64_t Value() const { return value; }

private:
    std::uint64_t value = 14695981039346656037ull;
};
