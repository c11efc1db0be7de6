#pragma once
// Which addresses a scan probes, decided from the PC's own IPv4 address.
#include <optional>
#include <vector>

#include <sys/socket.h>

#include "host/lan/ipv4.hpp"

namespace pollux::lan {

// Hosts 1..254 of own's a.b.c.0/24 in ascending order, own's host number left out.
std::vector<Ipv4> hosts_to_probe(const Ipv4& own);

// The address a scan may start from: none for IPv6, loopback, 0.0.0.0 or anything not IPv4.
std::optional<Ipv4> scannable_address(const sockaddr_storage& local);

}  // namespace pollux::lan
