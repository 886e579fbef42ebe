#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The addresses other machines on the local network can reach this one at.
class LocalAddresses
{
public:
    // Every IPv4 address of an interface that is up, loopback left out, in dotted form;
    // addresses in the private ranges (192.168/16, 10/8, 172.16/12) first. Empty when the
    // machine is on no network.
    static std::vector<std::string> IPv4();

    // The dotted forms of IPv4 addresses given as numbers (the first byte highest), those
    // in the private ranges first, each group in the order given: the order IPv4() lists
    // the system's addresses in, the same on every system.
    static std::vector<std::string> PrivateFirst(const std::vector<std::uint32_t>& addresses);
};
