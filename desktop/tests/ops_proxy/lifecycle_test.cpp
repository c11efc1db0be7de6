// The proxy slot through prepare and release, with the device replaced by a loopback fake.
#include <gtest/gtest.h>

#include "localhost_app_proxy/ops_support_state.hpp"
#include "test_support.hpp"

namespace pollux::ops_proxy {
namespace {

using testing::FakeDevice;

const std::string kOk = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";

// Member order matters: the start function given to `state` uses the device, the list and both
// flags through `this`. They are declared before it, so they exist first and are destroyed after
// it.
class ProxyLifecycle : public ::testing::Test {
 protected:
  FakeDevice device{FakeDevice::answer(kOk)};
  std::vector<std::string> started_for;  // the device bases the slot asked for
  bool fail_start = false;
  bool throw_in_start = false;
  OpsSupportProxyState state{[this](const url::Url& upstream) -> webhost::Result<std::unique_ptr<LocalhostAppProxy>> {
    // Recorded before either fault is raised, so failed starts are counted as well.
    started_for.push_back(upstream.href());
    if (throw_in_start) throw std::runtime_error("fault while holding the slot");
    if (fail_start) return webhost::fail("no socket");
    // Every private device base is served by the loopback fake.
    return start_localhost_app_proxy(*url::parse("http://127.0.0.1:" + std::to_string(device.port()) + "/"));
  }};

  // GET through a proxy URL; the status line, or "" when nothing answers.
  static std::string fetch(const std::string& proxy_url) {
    const auto colon = proxy_url.rfind(':');
    const auto slash = proxy_url.find('/', colon);
    const auto port = static_cast<uint16_t>(std::stoi(proxy_url.substr(colon + 1, slash - colon - 1)));
    const std::string response = testing::exchange(
        port, "GET " + proxy_url.substr(slash) + "/app/ops-support-center/ HTTP/1.1\r\nHost: " +
                  proxy_url.substr(7, slash - 7) + "\r\nConnection: close\r\n\r\n");
    return response.substr(0, response.find("\r\n"));
  }
};

// Both spellings parse to the same href, so the second call reuses the running proxy and the start
// function runs only once.
TEST_F(ProxyLifecycle, SameBaseGivesTheSameUrl) {
  auto first = prepare_ops_support_localhost_proxy("http://192.168.1.20:8080", state);
  auto second = prepare_ops_support_localhost_proxy("http://192.168.1.20:8080/", state);
  ASSERT_TRUE(first);
  ASSERT_TRUE(second);
  EXPECT_EQ(*first, *second);
  EXPECT_FALSE(first->ends_with("/"));
  EXPECT_EQ(started_for, (std::vector<std::string>{"http://192.168.1.20:8080/"}));
  EXPECT_EQ(fetch(*first), "HTTP/1.1 200 OK");
}

TEST_F(ProxyLifecycle, AnotherBaseReplacesTheProxy) {
  auto first = prepare_ops_support_localhost_proxy("http://192.168.1.20:8080", state);
  auto second = prepare_ops_support_localhost_proxy("http://10.0.0.7:8080", state);
  ASSERT_TRUE(first);
  ASSERT_TRUE(second);
  EXPECT_NE(first->substr(first->rfind('/')), second->substr(second->rfind('/')));  // a new token
  // The freed port may be taken again by the new proxy, so the old URL may still get an answer; it
  // just must not be a 200.
  EXPECT_NE(fetch(*first), "HTTP/1.1 200 OK");
  EXPECT_EQ(fetch(*second), "HTTP/1.1 200 OK");
}

TEST_F(ProxyLifecycle, ReleaseStopsTheProxyAndAnEmptySlotIsNoError) {
  auto url = prepare_ops_support_localhost_proxy("http://172.16.0.1:8080", state);
  ASSERT_TRUE(url);
  EXPECT_TRUE(release_ops_support_localhost_proxy(state));
  EXPECT_EQ(fetch(*url), "");
  // A second release finds nothing to stop and still succeeds.
  EXPECT_TRUE(release_ops_support_localhost_proxy(state));
  auto again = prepare_ops_support_localhost_proxy("http://172.16.0.1:8080", state);
  ASSERT_TRUE(again);
  // Nothing of the released proxy is reused, even for the same base.
  EXPECT_NE(*again, *url);
}

TEST_F(ProxyLifecycle, RefusedBaseChangesNothing) {
  auto url = prepare_ops_support_localhost_proxy("http://192.168.1.20:8080", state);
  // One loopback address, one https scheme and one base without a port: each is turned down before
  // the start function is reached, so the running proxy keeps serving.
  for (const char* bad : {"http://127.0.0.1:8080", "https://192.168.1.20:8080", "http://192.168.1.21"}) {
    auto refused = prepare_ops_support_localhost_proxy(bad, state);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), kProxyFailure);
  }
  EXPECT_EQ(started_for.size(), 1u);
  EXPECT_EQ(fetch(*url), "HTTP/1.1 200 OK");
}

// A change of base stops the old proxy before the new one starts, so a failed start leaves neither
// running and the next prepare has to start afresh.
TEST_F(ProxyLifecycle, FailedStartLeavesTheSlotEmpty) {
  auto url = prepare_ops_support_localhost_proxy("http://192.168.1.20:8080", state);
  fail_start = true;
  auto failed = prepare_ops_support_localhost_proxy("http://192.168.1.30:8080", state);
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error(), kProxyFailure);
  EXPECT_EQ(fetch(*url), "");  // the old proxy was stopped first
  fail_start = false;
  ASSERT_TRUE(prepare_ops_support_localhost_proxy("http://192.168.1.20:8080", state));
  // The first start, the failed one and the last make three; reusing the first proxy would have
  // left two.
  EXPECT_EQ(started_for.size(), 3u);  // nothing left to reuse
}

// The exception passes through prepare to the caller. From then on the slot refuses both calls,
// even though starting would work again, and release fails here where an empty slot would report
// success.
TEST_F(ProxyLifecycle, AFaultWhileHoldingTheSlotMakesItUnusable) {
  throw_in_start = true;
  EXPECT_THROW((void)prepare_ops_support_localhost_proxy("http://192.168.1.20:8080", state), std::runtime_error);
  throw_in_start = false;
  auto prepare = prepare_ops_support_localhost_proxy("http://192.168.1.20:8080", state);
  ASSERT_FALSE(prepare);
  EXPECT_EQ(prepare.error(), kProxyFailure);
  auto release = release_ops_support_localhost_proxy(state);
  ASSERT_FALSE(release);
  EXPECT_EQ(release.error(), kProxyFailure);
}

}  // namespace
}  // namespace pollux::ops_proxy
