/*
 * Turns numeric IPv4 addresses into dotted text, private ones first; the stable partition keeps
 * each group in its incoming order.
 */
#include "platform/LocalAddresses.h"

#include <algorithm>

namespace
{
bool Private(std::uint32_t address)
{
    // For 172.16/12 the top twelve bits are compared: 172.31.x.x starts 0xAC1F and matches,
    // 172.32.x.x starts 0xAC20 and does not.
    return (address >> 16) == 0xC0A8 || (address >> 24) == 10 || (address >> 20) == 0xAC1;
}

std::string Dotted(std::uint32_t address)
{
    return std::to_string(address >> 24) + '.' + std::to_string((address >> 16) & 0xFF) + '.' +
           std::to_string((address >> 8) & 0xFF) + '.' + std::to_string(address & 0xFF);
}
} // namespace

std::vector<std::string> LocalAddresses::PrivateFirst(const std::vector<std::uint32_t>& addresses)
{
    std::vector<std::uint32_t> ordered = addresses;
    std::stable_partition(ordered.begin(), ordered.end(), Private);
    std::vector<std::string> dotted;
    dotted.reserve(ordered.size());
    std::transform(ordered.begin(), ordered.end(), std::back_inserter(dotted), Dotted);
    return dotted;
}
