// TEts2KnxIpAdresse: whether a host address can be a KNXnet/IP tunnelling server's, checked once
// for the command line (a malformed --bus) and for the tunnel itself.
#pragma once

#include <string>

namespace Ets2
{

class TEts2KnxIpAdresse
{
public:
    // "" for an IPv4 address in dotted form that can name an interface; else what is wrong with
    // sHost: an IPv6 address, no IPv4 address at all (a name is not looked up), the any address,
    // the broadcast address or a multicast address.
    static std::string Fehler(const std::string& sHost);
};

} // namespace Ets2
