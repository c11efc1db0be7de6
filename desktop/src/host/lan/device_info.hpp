#pragma once
// One device found on the LAN, and how a probe reply becomes one.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/lan/ipv4.hpp"

namespace pollux::lan {

// Field order is the order of the keys in the JSON answer.
struct DeviceInfo {
  std::string device_id;
  std::string name;
  std::string address;  // "http://a.b.c.d:port"
  bool bound = false;
  std::int64_t owner_id = 0;
  std::string bind_code;

  friend bool operator==(const DeviceInfo&, const DeviceInfo&) = default;
};

// The raw bytes of an HTTP reply from `address` → the device it describes, or nothing when the
// reply has no header end, a body that is not one JSON value, or no non-empty `device_id`.
std::optional<DeviceInfo> device_from_reply(std::string_view raw_reply, const Ipv4& address,
                                            std::uint16_t port);

// A record as the page receives it: keys in declared field order.
void to_json(nlohmann::ordered_json& out, const DeviceInfo& device);

// The JSON array answered to the page, keys in declared order.
std::string devices_to_json(const std::vector<DeviceInfo>& devices);

}  // namespace pollux::lan
