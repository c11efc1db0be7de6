// The whole path with a private device address, inside a network namespace each test makes
// for itself: nothing outside the namespace is ever reached.
#include <gtest/gtest.h>

#include "localhost_app_proxy/ops_support_state.hpp"
#include "network_namespace.hpp"
#include "test_support.hpp"

namespace pollux::ops_proxy {
namespace {

using testing::FakeDevice;
using test_support::run_ip;

// A fresh namespace with the device at 10.77.0.2 and a second local address 10.77.0.10.
bool enter_test_network() {
  // The && order matters: the namespace has to exist before the ip commands run, or they would
  // change the machine's own interfaces. Loopback starts down in a new namespace, so it is brought
  // up before the addresses go onto it.
  return test_support::enter_new_network_namespace() && run_ip({"link", "set", "lo", "up"}) &&
         run_ip({"addr", "add", "10.77.0.2/32", "dev", "lo"}) && run_ip({"addr", "add", "10.77.0.10/32", "dev", "lo"});
}

// A macro and not a function because GTEST_SKIP returns from the function it stands in, which has
// to be the test body itself.
#define ENTER_NAMESPACE_OR_SKIP() \
  if (!enter_test_network()) GTEST_SKIP() << "no network namespace or ip here"

const std::string kOk = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";

std::string get_through(const std::string& proxy_url, const std::string& from = "") {
  const auto colon = proxy_url.rfind(':');
  const auto slash = proxy_url.find('/', colon);
  const auto port = static_cast<uint16_t>(std::stoi(proxy_url.substr(colon + 1, slash - colon - 1)));
  int fd = testing::connect_to(port, from);
  if (fd < 0) return "refused";
  testing::send_all(fd, "GET " + proxy_url.substr(slash) + "/app/ops-support-center/ HTTP/1.1\r\nHost: " +
                            proxy_url.substr(7, slash - 7) + "\r\nConnection: close\r\n\r\n");
  std::string response = testing::read_to_end(fd);
  ::close(fd);
  return response;
}

TEST(ProxyInNamespace, PrivateDeviceIsReachedThroughTheProxy) {
  ENTER_NAMESPACE_OR_SKIP();
  FakeDevice device(FakeDevice::answer(kOk), "10.77.0.2", 8080);
  OpsSupportProxyState state;
  auto url = prepare_ops_support_localhost_proxy("http://10.77.0.2:8080/", state);
  ASSERT_TRUE(url);
  const std::string response = get_through(*url);
  EXPECT_TRUE(response.starts_with("HTTP/1.1 200 OK\r\n")) << response;
  EXPECT_TRUE(response.ends_with("\r\n\r\nok"));
  ASSERT_EQ(device.heads().size(), 1u);
  // The token is gone from the path, Host names the device, and the client's Connection header is
  // not passed on.
  EXPECT_EQ(device.heads()[0], "GET /app/ops-support-center/ HTTP/1.1\r\nHost: 10.77.0.2:8080\r\n\r\n");
  EXPECT_TRUE(release_ops_support_localhost_proxy(state));
}

TEST(ProxyInNamespace, NonLoopbackPeerIsClosedUnanswered) {
  ENTER_NAMESPACE_OR_SKIP();
  FakeDevice device(FakeDevice::answer(kOk), "10.77.0.2", 8080);
  OpsSupportProxyState state;
  auto url = prepare_ops_support_localhost_proxy("http://10.77.0.2:8080", state);
  ASSERT_TRUE(url);
  // An empty result, not "refused", shows that the connection came about and was then closed in
  // silence.
  EXPECT_EQ(get_through(*url, "10.77.0.10"), "");
  EXPECT_TRUE(device.heads().empty());
  EXPECT_TRUE(get_through(*url, "127.0.0.2").starts_with("HTTP/1.1 200 OK"));
}

}  // namespace
}  // namespace pollux::ops_proxy
