#pragma once
// A private network namespace for whole-scan tests: the scan sees only what the test built.
#include <string>
#include <vector>

#include "network_namespace.hpp"

namespace pollux::lan::testing {

using test_support::enter_new_network_namespace;
using test_support::run_ip;

// The PC at 10.77.0.10/24 with its internet route through a link nobody answers on, so every
// other host of the /24 stays silent. `device_hosts` are host numbers given to this machine
// too (on lo), where fake devices can listen.
// False when the system cannot build it.
inline bool build_test_lan(const std::vector<int>& device_hosts) {
  bool built = run_ip({"link", "set", "lo", "up"}) &&
               run_ip({"link", "add", "pc0", "type", "veth", "peer", "name", "gw0"}) &&
               run_ip({"addr", "add", "10.77.0.10/24", "dev", "pc0"}) && run_ip({"link", "set", "pc0", "up"}) &&
               run_ip({"link", "set", "gw0", "up"}) && run_ip({"route", "add", "default", "via", "10.77.0.1"});
  for (int h : device_hosts) {
    built = built && run_ip({"addr", "add", "10.77.0." + std::to_string(h) + "/32", "dev", "lo"});
  }
  return built;
}

}  // namespace pollux::lan::testing
