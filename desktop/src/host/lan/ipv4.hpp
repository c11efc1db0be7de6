#pragma once
// An IPv4 address as four octets, the unit the scanner works in.
#include <array>
#include <cstdint>
#include <string>

namespace pollux::lan {

struct Ipv4 {
  std::array<std::uint8_t, 4> octets{};

  std::string text() const {
    return std::to_string(octets[0]) + "." + std::to_string(octets[1]) + "." +
           std::to_string(octets[2]) + "." + std::to_string(octets[3]);
  }
  friend bool operator==(const Ipv4&, const Ipv4&) = default;
};

}  // namespace pollux::lan
