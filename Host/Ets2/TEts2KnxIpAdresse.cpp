/*
 * Parses a host string as dotted IPv4 and returns the first objection to it as text, empty when
 * none applies.
 */
#include "TEts2KnxIpAdresse.h"

#include <cstdint>

#include <arpa/inet.h>

namespace Ets2
{

std::string TEts2KnxIpAdresse::Fehler(const std::string& sHost)
{
    if (sHost.find(':') != std::string::npos || sHost.find('[') != std::string::npos)
        return "'" + sHost + "' is an IPv6 address: only IPv4 is supported";
    in_addr a{};
    if (sHost.empty() || ::inet_pton(AF_INET, sHost.c_str(), &a) != 1)
        return "'" + sHost + "' is not an IPv4 address";
    const std::uint32_t dw = ntohl(a.s_addr);
    if (dw == 0)
        return "'" + sHost + "' names no host (any address), not an interface";
    if (dw == 0xFFFFFFFF)
        return "'" + sHost + "' is the broadcast address, not an interface";
    if ((dw >> 28) == 0xE)
        return "'" + sHost + "' is a multicast address, not an interface (tunnelling needs the interface's own address)";
    return {};
}

} // namespace Ets2
