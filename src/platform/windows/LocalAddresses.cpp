#include "platform/LocalAddresses.h"

#include <winsock2.h>
// It brings in windows.h, which brings in the old winsock.h unless Winsock 2 came first.
#include <iphlpapi.h>

namespace
{
// The adapters' table, asked for again while it grows between the call that measures it
// and the one that fills it.
std::vector<unsigned char> AdapterTable()
{
    const ULONG flags = GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER;
    ULONG size = 16 * 1024;
    std::vector<unsigned char> table;
    for (int attempt = 0; attempt < 4; ++attempt)
    {
        table.resize(size);
        const ULONG result = GetAdaptersAddresses(
            AF_INET, flags, nullptr, reinterpret_cast<IP_ADAPTER_ADDRESSES*>(table.data()), &size);
        if (result == ERROR_SUCCESS)
        {
            return table;
        }
        if (result != ERROR_BUFFER_OVERFLOW)
        {
            break;
        }
    }
    return {};
}
} // namespace

std::vector<std::string> LocalAddresses::IPv4()
{
    std::vector<unsigned char> table = AdapterTable();
    if (table.empty())
    {
        return {};
    }
    std::vector<std::uint32_t> found;
    for (const IP_ADAPTER_ADDRESSES* adapter =
             reinterpret_cast<const IP_ADAPTER_ADDRESSES*>(table.data());
         adapter; adapter = adapter->Next)
    {
        if (adapter->OperStatus != IfOperStatusUp || adapter->IfType == IF_TYPE_SOFTWARE_LOOPBACK)
        {
            continue;
        }
        for (const IP_ADAPTER_UNICAST_ADDRESS* unicast = adapter->FirstUnicastAddress; unicast;
             unicast = unicast->Next)
        {
            const sockaddr* address = unicast->Address.lpSockaddr;
            if (address && address->sa_family == AF_INET)
            {
                found.push_back(
                    ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr));
            }
        }
    }
    return PrivateFirst(found);
}
