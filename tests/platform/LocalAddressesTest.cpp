// The addresses the join card shows a phone: this machine's own on the local network, the
// ones a home router hands out first.
#include "platform/LocalAddresses.h"

#include <gtest/gtest.h>

namespace
{
constexpr std::uint32_t Address(unsigned a, unsigned b, unsigned c, unsigned d)
{
    return (a << 24) | (b << 16) | (c << 8) | d;
}

TEST(LocalAddresses, PrivateRangesComeFirstEachGroupInTheSystemsOrder)
{
    // Either side of each private range's edges, mixed with public addresses.
    const std::vector<std::uint32_t> given = {
        Address(172, 15, 255, 255), Address(192, 168, 1, 20), Address(8, 8, 4, 4),
        Address(172, 31, 255, 255), Address(192, 169, 0, 1),  Address(10, 0, 0, 1),
        Address(172, 32, 0, 0),     Address(172, 16, 0, 0),   Address(11, 0, 0, 0),
        Address(10, 255, 255, 255),
    };
    const std::vector<std::string> expected = {
        "192.168.1.20",   "172.31.255.255", "10.0.0.1",    "172.16.0.0", "10.255.255.255",
        "172.15.255.255", "8.8.4.4",        "192.169.0.1", "172.32.0.0", "11.0.0.0",
    };
    EXPECT_EQ(LocalAddresses::PrivateFirst(given), expected);
}

TEST(LocalAddresses, EveryByteIsWrittenInFull)
{
    EXPECT_EQ(LocalAddresses::PrivateFirst({0u, Address(255, 255, 255, 255), Address(1, 2, 3, 4)}),
              (std::vector<std::string>{"0.0.0.0", "255.255.255.255", "1.2.3.4"}));
    EXPECT_TRUE(LocalAddresses::PrivateFirst({}).empty());
}

bool IsPrivate(const std::string& dotted)
{
    unsigned a = 0, b = 0;
    std::sscanf(dotted.c_str(), "%u.%u", &a, &b);
    return (a == 192 && b == 168) || a == 10 || (a == 172 && b >= 16 && b <= 31);
}

// The system's own list, whatever network the machine is on (none at all, too).
TEST(LocalAddresses, TheSystemsAddressesLeaveOutLoopbackAndPutPrivateOnesFirst)
{
    const std::vector<std::string> addresses = LocalAddresses::IPv4();
    bool publicSeen = false;
    for (const std::string& address : addresses)
    {
        unsigned a = 256, b = 256, c = 256, d = 256;
        char rest = 0;
        ASSERT_EQ(std::sscanf(address.c_str(), "%u.%u.%u.%u%c", &a, &b, &c, &d, &rest), 4)
            << address;
        EXPECT_TRUE(a < 256 && b < 256 && c < 256 && d < 256) << address;
        EXPECT_NE(a, 127u) << address << " is a loopback address";
        EXPECT_FALSE(publicSeen && IsPrivate(address)) << address << " after a public one";
        publicSeen = publicSeen || !IsPrivate(address);
    }
}
} // namespace
