#pragma once
// Raw HTTP/1.0 probes of `/api/device/info`, many hosts at once from one thread.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/lan/device_info.hpp"
#include "host/lan/ipv4.hpp"

namespace pollux::lan {

struct ProbeLimits {
  std::chrono::milliseconds connect{500};
  std::chrono::milliseconds write{500};
  std::chrono::milliseconds read_silence{900};  // ends reading; what arrived is kept
  // Bounds against hosts that trickle or flood: reading stops there, what arrived is kept.
  // A host that connects at the last moment and then falls silent needs connect + read_silence;
  // nothing more is given, so one trickling host cannot hold the whole scan.
  std::chrono::milliseconds total{1400};
  std::size_t max_reply_bytes = 64 * 1024;
};

// The raw reply of each host, in the order given; none where connecting or sending failed.
std::vector<std::optional<std::string>> fetch_device_replies(const std::vector<Ipv4>& hosts,
                                                             std::uint16_t port,
                                                             const ProbeLimits& limits = {});

std::optional<DeviceInfo> probe_device(const Ipv4& host, std::uint16_t port,
                                       const ProbeLimits& limits = {});

}  // namespace pollux::lan
