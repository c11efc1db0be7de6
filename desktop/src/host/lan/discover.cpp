/*
 * Finds devices by listing the hosts near an address, fetching their replies and parsing each one
 * received.
 */
#include "host/lan/discover.hpp"

#include "host/lan/local_address.hpp"
#include "host/lan/probe.hpp"
#include "host/lan/scan_plan.hpp"

namespace pollux::lan {

std::vector<DeviceInfo> discover_devices_near(const Ipv4& own_address, std::uint16_t port) {
  const auto hosts = hosts_to_probe(own_address);
  const auto replies = fetch_device_replies(hosts, port);
  std::vector<DeviceInfo> devices;
  // `replies[i]` must belong to `hosts[i]`, whose address goes into the record. Silent hosts and
  // replies that describe no device are skipped.
  for (std::size_t i = 0; i < hosts.size(); ++i) {
    if (!replies[i]) continue;
    if (auto device = device_from_reply(*replies[i], hosts[i], port)) devices.push_back(std::move(*device));
  }
  return devices;
}

std::vector<DeviceInfo> discover_lan_devices() {
  const auto own = find_local_ipv4();
  if (!own) return {};
  return discover_devices_near(*own, kDevicePort);
}

}  // namespace pollux::lan
