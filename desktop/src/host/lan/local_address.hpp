#pragma once
// The PC's own IPv4 address on the route that internet traffic would take.
#include <optional>

#include "host/lan/ipv4.hpp"

namespace pollux::lan {

// None when there is no such route, or the address found is IPv6 or loopback.
std::optional<Ipv4> find_local_ipv4();

}  // namespace pollux::lan
