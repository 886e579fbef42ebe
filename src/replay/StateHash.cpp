/*
 * Folds bytes one at a time into a running 64-bit value; numbers are first broken into bytes, and
 * every overload ends in the loop at the bottom.
 */
#include "replay/StateHash.h"

#include <cstring>

void StateHash::Add(float number)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &number, sizeof bits);
    Add(static_cast<std::uint64_t>(bits));
}

void StateHash::Add(std::uint64_t number)
{
    // The lowest byte goes first by shifting, whatever the machine's own byte order.
    for (int shift = 0; shift < 64; shift += 8)
    {
        const auto byte = static_cast<char>((number >> shift) & 0xffu);
        Add(&byte, 1);
    }
}

void StateHash::Add(const std::string& bytes)
{
    Add(bytes.data(), bytes.size());
}

void StateHash::Add(const char* bytes, std::size_t count)
{
    for (std::size_t n = 0; n < count; ++n)
    {
        // Without the cast a negative char would be sign-extended and flip the upper bits too.
        value ^= static_cast<unsigned char>(bytes[n]);
        value *= 1099511628211ull;
    }
}
