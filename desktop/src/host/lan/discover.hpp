#pragma once
// The command discover_lan_devices: every device of the PC's /24 that answers its info request.
#include <cstdint>
#include <vector>

#include "host/lan/device_info.hpp"
#include "host/lan/ipv4.hpp"

namespace pollux::lan {

inline constexpr std::uint16_t kDevicePort = 8080;

// Probes the other hosts of own_address's /24 on `port`; devices in ascending host order.
std::vector<DeviceInfo> discover_devices_near(const Ipv4& own_address, std::uint16_t port);

// The command body: the PC's own address, port 8080. Never fails; no address gives [].
std::vector<DeviceInfo> discover_lan_devices();

}  // namespace pollux::lan
