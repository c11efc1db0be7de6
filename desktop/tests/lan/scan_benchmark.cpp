// Scans a /24 inside its own network namespace twice: every host silent (the anchor), then the
// same with one host trickling its reply a byte at a time for as long as it is read. Prints
// both, their ratio, and the one-probe floor.
#include <chrono>
#include <cstdio>

#include "fake_device.hpp"
#include "host/lan/discover.hpp"
#include "host/lan/probe.hpp"
#include "test_namespace.hpp"

namespace {

using namespace pollux::lan;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

template <class F>
double milliseconds_of(F&& f) {
  const auto started = Clock::now();
  f();
  return std::chrono::duration<double, std::milli>(Clock::now() - started).count();
}

}  // namespace

int main() {
  if (!testing::enter_new_network_namespace() || !testing::build_test_lan({77})) {
    std::puts("lan scan benchmark skipped: no network namespace with veth links here");
    return 0;
  }

  const double one_probe = milliseconds_of([] { probe_device(Ipv4{{10, 77, 0, 99}}, kDevicePort); });
  std::size_t found = 0;
  const double silent = milliseconds_of([&] { found += discover_lan_devices().size(); });

  testing::FakeDevice trickling("10.77.0.77", kDevicePort, [](int fd, testing::FakeDevice& self) {
    self.read_request(fd);
    testing::FakeDevice::send_all(fd, "HTTP/1.0 200 OK\r\n\r\n{\"device_id\":\"slow\",\"name\":\"");
    while (!self.stopping() && testing::FakeDevice::send_all(fd, "a")) self.pause(50ms);
  });
  const double with_trickle = milliseconds_of([&] { found += discover_lan_devices().size(); });

  std::printf("one silent probe: %.0f ms\n", one_probe);
  std::printf("253 hosts, all silent (anchor): %.0f ms\n", silent);
  std::printf("253 hosts, one trickling (ours): %.0f ms (%.2fx anchor; goal 1500 ms)\n", with_trickle,
              with_trickle / silent);
  return found == 0 ? 0 : 1;
}
