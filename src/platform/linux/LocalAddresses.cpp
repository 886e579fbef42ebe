#include "platform/LocalAddresses.h"

#include <algorithm>
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace
{
bool Private(const in_addr& address)
{
    const std::uint32_t host = ntohl(address.s_addr);
    return (host >> 16) == 0xC0A8 || (host >> 24) == 10 || (host >> 20) == 0xAC1;
}
} // namespace

std::vector<std::string> LocalAddresses::IPv4()
{
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0)
    {
        return {};
    }
    std::vector<std::pair<bool, std::string>> found; // private first
    for (const ifaddrs* entry = interfaces; entry; entry = entry->ifa_next)
    {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET ||
            !(entry->ifa_flags & IFF_UP) || (entry->ifa_flags & IFF_LOOPBACK))
        {
            continue;
        }
        const in_addr address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr;
        char text[INET_ADDRSTRLEN] = {};
        if (inet_ntop(AF_INET, &address, text, sizeof text))
        {
            found.emplace_back(!Private(address), text);
        }
    }
    freeifaddrs(interfaces);
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> addresses;
    for (const auto& [unused, text] : found)
    {
        addresses.push_back(text);
    }
    return addresses;
}
