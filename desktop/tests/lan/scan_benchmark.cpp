// Scans a /24 of silent hosts inside its own network namespace and prints how long that took
// against one silent probe (the connect limit), the floor of any scan.
#include <chrono>
#include <cstdio>

#include "host/lan/discover.hpp"
#include "host/lan/probe.hpp"
#include "test_namespace.hpp"

int main() {
  using namespace pollux::lan;
  using Clock = std::chrono::steady_clock;
  if (!testing::enter_new_network_namespace() || !testing::build_test_lan({})) {
    std::puts("lan scan benchmark skipped: no network namespace with veth links here");
    return 0;
  }

  auto started = Clock::now();
  probe_device(Ipv4{{10, 77, 0, 99}}, kDevicePort);
  const std::chrono::duration<double, std::milli> one_probe = Clock::now() - started;

  started = Clock::now();
  const auto devices = discover_lan_devices();
  const std::chrono::duration<double, std::milli> whole_scan = Clock::now() - started;

  std::printf("one silent probe: %.0f ms\n253 silent hosts: %.0f ms (%.2fx one probe; target 1500 ms)\n",
              one_probe.count(), whole_scan.count(), whole_scan.count() / one_probe.count());
  return devices.empty() ? 0 : 1;
}
