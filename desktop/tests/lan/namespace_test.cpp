// The whole command, inside a network namespace each test creates for itself.
#include <gtest/gtest.h>

#include "fake_device.hpp"
#include "host/lan/discover.hpp"
#include "host/lan/local_address.hpp"
#include "test_namespace.hpp"

namespace pollux::lan {
namespace {

using namespace std::chrono_literals;
using testing::FakeDevice;

// This is a macro because GTEST_SKIP returns from the function it stands in, which must be the
// test itself. Use it before opening sockets, since a socket stays in the namespace it was created
// in.
#define ENTER_NAMESPACE_OR_SKIP()                                                   \
  if (!testing::enter_new_network_namespace()) GTEST_SKIP() << "no privilege for a network namespace"

TEST(DiscoverLanDevices, FindsDevicesOfTheOwnSlash24InHostOrder) {
  ENTER_NAMESPACE_OR_SKIP();
  if (!testing::build_test_lan({3, 200})) GTEST_SKIP() << "no veth support for the test network";
  // Confirms the machine's own address first, as the search covers the /24 around it.
  ASSERT_EQ(find_local_ipv4(), (Ipv4{{10, 77, 0, 10}}));

  // Host 3 answers 300 ms after its request and host 200 at once, so a list in order of arrival
  // would come out reversed.
  FakeDevice late("10.77.0.3", kDevicePort, [](int fd, FakeDevice& self) {
    self.read_request(fd);
    self.pause(300ms);
    FakeDevice::send_all(fd, "HTTP/1.0 200 OK\r\n\r\n{\"device_id\":\"a3\",\"owner_id\":-7,\"bound\":true}");
  });
  FakeDevice early("10.77.0.200", kDevicePort, testing::answer(
      "HTTP/1.0 404 Not Found\r\n\r\n{\"device_id\":\"a200\",\"name\":\"客厅\",\"bind_code\":\"Q1\"}"));

  // Fields a device leaves out appear with their defaults, and the 404 reply of host 200 still
  // counts as a device.
  EXPECT_EQ(devices_to_json(discover_lan_devices()),
            R"([{"device_id":"a3","name":"","address":"http://10.77.0.3:8080","bound":true,"owner_id":-7,"bind_code":""},)"
            R"({"device_id":"a200","name":"客厅","address":"http://10.77.0.200:8080","bound":false,"owner_id":0,"bind_code":"Q1"}])");
  EXPECT_EQ(late.requests().at(0), "GET /api/device/info HTTP/1.0\r\nHost: 10.77.0.3\r\nConnection: close\r\n\r\n");
}

TEST(DiscoverLanDevices, OnlyLoopbackGivesAnEmptyList) {
  ENTER_NAMESPACE_OR_SKIP();
  // Loopback is up but is the only interface, so there is no LAN address and nothing to search.
  ASSERT_TRUE(testing::run_ip({"link", "set", "lo", "up"}));
  EXPECT_EQ(find_local_ipv4(), std::nullopt);
  EXPECT_EQ(devices_to_json(discover_lan_devices()), "[]");
}

TEST(DiscoverLanDevices, LoopbackRouteGivesAnEmptyList) {
  ENTER_NAMESPACE_OR_SKIP();
  ASSERT_TRUE(testing::run_ip({"link", "set", "lo", "up"}));
  // Unlike the test above, a default route exists, but it leads through loopback. An address found
  // that way must not be taken for a LAN address.
  ASSERT_TRUE(testing::run_ip({"route", "add", "default", "dev", "lo"}));
  EXPECT_EQ(find_local_ipv4(), std::nullopt);
  EXPECT_TRUE(discover_lan_devices().empty());
}

}  // namespace
}  // namespace pollux::lan
