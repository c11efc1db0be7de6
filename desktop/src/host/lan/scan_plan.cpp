#include "host/lan/scan_plan.hpp"

#include <cstring>
#include <netinet/in.h>

namespace pollux::lan {

std::vector<Ipv4> hosts_to_probe(const Ipv4& own) {
  std::vector<Ipv4> hosts;
  hosts.reserve(254);
  for (int h = 1; h <= 254; ++h) {
    if (h == own.octets[3]) continue;
    Ipv4 host = own;
    host.octets[3] = static_cast<std::uint8_t>(h);
    hosts.push_back(host);
  }
  return hosts;
}

std::optional<Ipv4> scannable_address(const sockaddr_storage& local) {
  if (local.ss_family != AF_INET) return std::nullopt;
  sockaddr_in in{};
  std::memcpy(&in, &local, sizeof in);
  Ipv4 address;
  std::memcpy(address.octets.data(), &in.sin_addr.s_addr, 4);  // network order = octet order
  if (address.octets[0] == 127) return std::nullopt;
  // The kernel reports 0.0.0.0 when a route exists but gives no source address: none learned.
  if (address == Ipv4{}) return std::nullopt;
  return address;
}

}  // namespace pollux::lan
