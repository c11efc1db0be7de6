// A running proxy against a loopback fake device, with short time limits.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/resource.h>

#include <fstream>
#include <future>
#include <latch>

#include "localhost_app_proxy/proxy.hpp"
#include "test_support.hpp"

namespace pollux::ops_proxy {
namespace {

using namespace std::chrono_literals;
using testing::FakeDevice;

// Generous enough for a loaded machine; the time-out tests shorten the one they need.
constexpr ProxyTimeouts kShort{.request_head = 2000ms, .upstream_head = 2000ms, .accept_retry = 10ms};

// Owns one proxy and holds the port and token cut from its URL, so that tests can build raw
// requests. Destroying it stops the proxy. Tests that stop the proxy midway keep it in a
// unique_ptr and reset that.
struct RunningProxy {
  std::unique_ptr<LocalhostAppProxy> proxy;
  uint16_t port = 0;
  std::string token;

  // Throws when the proxy does not start, since a constructor cannot use ASSERT; the test then
  // fails with the proxy's own error text.
  explicit RunningProxy(uint16_t upstream_port, ProxyTimeouts timeouts = kShort) {
    auto upstream = url::parse("http://127.0.0.1:" + std::to_string(upstream_port) + "/");
    auto started = start_localhost_app_proxy(*upstream, timeouts);
    if (!started) throw std::runtime_error(started.error());
    proxy = std::move(*started);
    const std::string& u = proxy->url();  // http://127.0.0.1:PORT/TOKEN
    const auto colon = u.rfind(':');
    const auto slash = u.find('/', colon);
    port = static_cast<uint16_t>(std::stoi(u.substr(colon + 1, slash - colon - 1)));
    token = u.substr(slash + 1);
  }
  std::string host() const { return "127.0.0.1:" + std::to_string(port); }
  // Sends one request below the app's route on a connection of its own. `extra` holds whole header
  // lines, each ending in CRLF. Connection: close is added only if `extra` has no "Connection:"
  // itself, so a test that passes its own Connection header must include close in it.
  std::string get(const std::string& sub_path, const std::string& method = "GET", const std::string& extra = "") const {
    return testing::exchange(port, method + " /" + token + "/app/ops-support-center/" + sub_path +
                                       " HTTP/1.1\r\nHost: " + host() + "\r\n" + extra +
                                       (extra.find("Connection:") == std::string::npos ? "Connection: close\r\n" : "") +
                                       "\r\n");
  }
};

// Without a CRLF the whole text comes back, so a failed comparison shows what did arrive, or an
// empty string if nothing did.
std::string status_line(const std::string& response) { return response.substr(0, response.find("\r\n")); }
// Needs a response with a complete head. The 4 skips the blank line's CRLF CRLF; a response that
// ends there gives an empty body.
std::string body_of(const std::string& response) { return response.substr(response.find("\r\n\r\n") + 4); }
// `lower_name` must already be in lower case. The CRLF before it and the colon after it make only
// a whole name match: "refresh" is not found in "X-Refresh: 0". Only the head is searched, so body
// text cannot match.
bool has_header(const std::string& response, const std::string& lower_name) {
  std::string head = response.substr(0, response.find("\r\n\r\n"));
  for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return head.find("\r\n" + lower_name + ":") != std::string::npos;
}

// Mixes headers that must reach the client (Content-Type, Content-Length, X-Kept) with ones the
// proxy must drop (Set-Cookie, Refresh).
const std::string kHello = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 5\r\nX-Kept: 1\r\n"
                           "Set-Cookie: s=1\r\nRefresh: 0\r\nConnection: close\r\n\r\nhello";

TEST(OpsProxy, UrlHasTheLoopbackAddressAndA64HexToken) {
  FakeDevice device(FakeDevice::answer(kHello));
  RunningProxy p(device.port());
  EXPECT_TRUE(p.proxy->url().starts_with("http://127.0.0.1:"));
  ASSERT_EQ(p.token.size(), 64u);
  EXPECT_EQ(p.token.find_first_not_of("0123456789abcdef"), std::string::npos);
}

TEST(OpsProxy, ThreadCarriesTheShortenedName) {
  FakeDevice device(FakeDevice::answer(kHello));
  RunningProxy p(device.port());
  p.get("x");  // served, so the thread is past naming itself
  bool found = false;
  // Linux lists each thread of the process as a directory here, with its name in comm. The "."
  // entry has no such file, so its name stays empty and does not match.
  DIR* tasks = ::opendir("/proc/self/task");
  while (dirent* e = ::readdir(tasks)) {
    std::ifstream comm(std::string("/proc/self/task/") + e->d_name + "/comm");
    std::string name;
    std::getline(comm, name);
    found = found || name == kProxyThreadName;
  }
  ::closedir(tasks);
  EXPECT_TRUE(found);
  // Linux thread names hold at most 15 characters plus the terminating null; setting a longer one
  // fails, so the constant has to fit.
  EXPECT_EQ(std::string_view(kProxyThreadName).size(), 15u);
}

TEST(OpsProxy, GetForwardsPathAndQueryAsReceivedWithFilteredHeadersAndNoAdditions) {
  FakeDevice device(FakeDevice::answer(kHello));
  RunningProxy p(device.port());
  // Connection names X-Custom and Foo, so both of those headers count as hop-by-hop and must go,
  // "foo" despite its different case. The close in that list also keeps get() from adding a second
  // Connection header.
  const std::string response =
      p.get("a%20b/index.html?a=1&b=%20", "GET",
            "Accept: text/html\r\nCookie: c=1\r\nAuthorization: Bearer x\r\nX-MC-Token: t\r\nConnection: close, X-Custom, Foo\r\n"
            "X-Custom: 1\r\nfoo: 2\r\nProxy-Authorization: p\r\nSec-WebSocket-Key: k\r\nX-Quillmar-Id: q\r\n"
            "Accept: */*\r\n");
  EXPECT_EQ(status_line(response), "HTTP/1.1 200 OK");
  EXPECT_EQ(body_of(response), "hello");
  EXPECT_TRUE(has_header(response, "x-kept"));
  EXPECT_TRUE(has_header(response, "content-length"));
  EXPECT_FALSE(has_header(response, "set-cookie"));
  EXPECT_FALSE(has_header(response, "refresh"));
  ASSERT_EQ(device.heads().size(), 1u);
  // The whole head is compared, so a header added by the proxy, such as Via or X-Forwarded-For,
  // would fail the test. Both Accept lines survive in their order, the escapes in the path stay
  // encoded, and Host is rewritten to the device's address at the end.
  EXPECT_EQ(device.heads()[0], "GET /app/ops-support-center/a%20b/index.html?a=1&b=%20 HTTP/1.1\r\n"
                               "Accept: text/html\r\nAccept: */*\r\nHost: 127.0.0.1:" +
                                   std::to_string(device.port()) + "\r\n\r\n");
}

// "x?" carries an empty query and "x" none. They are different URLs, so the proxy must not drop
// the bare question mark or add one.
TEST(OpsProxy, EmptyQueryAndNoQueryStayApart) {
  FakeDevice device(FakeDevice::answer(kHello));
  RunningProxy p(device.port());
  p.get("x?");
  p.get("x");
  ASSERT_EQ(device.heads().size(), 2u);
  EXPECT_TRUE(device.heads()[0].starts_with("GET /app/ops-support-center/x? HTTP/1.1\r\n"));
  EXPECT_TRUE(device.heads()[1].starts_with("GET /app/ops-support-center/x HTTP/1.1\r\n"));
}

TEST(OpsProxy, HeadIsForwardedAsHeadAndAnsweredWithoutBody) {
  // A HEAD answer states the length a GET would have had but sends no body. A proxy that waited
  // for the 1234 bytes would hang or report an error.
  FakeDevice device(FakeDevice::answer("HTTP/1.1 200 OK\r\nContent-Length: 1234\r\n\r\n"));
  RunningProxy p(device.port());
  const std::string response = p.get("big.bin", "HEAD");
  EXPECT_EQ(status_line(response), "HTTP/1.1 200 OK");
  EXPECT_NE(response.find("Content-Length: 1234\r\n"), std::string::npos);
  EXPECT_EQ(body_of(response), "");
  EXPECT_TRUE(device.heads().at(0).starts_with("HEAD /app/ops-support-center/big.bin HTTP/1.1\r\n"));
}

// The route is matched before the method is judged: POST below the app's route gives 405, while
// POST to /app/other/ gives 404.
TEST(OpsProxy, MethodsOtherThanGetAndHeadOnARouteGet405AndOffRoute404) {
  FakeDevice device(FakeDevice::answer(kHello));
  RunningProxy p(device.port());
  for (const char* method : {"POST", "PUT", "DELETE", "OPTIONS"}) {
    EXPECT_EQ(status_line(p.get("x", method)), "HTTP/1.1 405 Method Not Allowed") << method;
  }
  EXPECT_EQ(status_line(testing::exchange(p.port, "POST /" + p.token + "/app/other/ HTTP/1.1\r\nHost: " + p.host() +
                                                      "\r\nConnection: close\r\n\r\n")),
            "HTTP/1.1 404 Not Found");
  // A Host of localhost with the right port is still refused, because the value must equal the
  // address and port in the handed-out URL. The next request has no Host at all and is refused the
  // same way.
  EXPECT_EQ(status_line(testing::exchange(p.port, "GET /" + p.token + "/app/ops-support-center/ HTTP/1.1\r\n"
                                                  "Host: localhost:" + std::to_string(p.port) +
                                                      "\r\nConnection: close\r\n\r\n")),
            "HTTP/1.1 404 Not Found");
  EXPECT_EQ(status_line(testing::exchange(p.port, "GET /" + p.token + "/app/ops-support-center/ HTTP/1.1\r\n"
                                                  "Connection: close\r\n\r\n")),
            "HTTP/1.1 404 Not Found");
  // None of the seven requests above reached the device; the proxy answered them all itself.
  EXPECT_TRUE(device.heads().empty());
}

// The proxy neither follows the redirect nor lets the client follow it: the status passes through,
// but Location is removed.
TEST(OpsProxy, RedirectKeepsItsStatusWithoutLocation) {
  FakeDevice device(FakeDevice::answer("HTTP/1.1 302 Found\r\nLocation: http://elsewhere/\r\nContent-Length: 0\r\n\r\n"));
  RunningProxy p(device.port());
  const std::string response = p.get("old");
  EXPECT_EQ(status_line(response), "HTTP/1.1 302 Found");
  EXPECT_FALSE(has_header(response, "location"));
}

TEST(OpsProxy, RefusedDeviceGives502) {
  // Nothing listens on this port, so connecting fails at once. Starting the proxy still succeeds,
  // as it does not need the device to be up.
  RunningProxy p(testing::closed_port());
  const std::string response = p.get("x");
  EXPECT_EQ(status_line(response), "HTTP/1.1 502 Bad Gateway");
  EXPECT_EQ(body_of(response), "");
}

TEST(OpsProxy, SlowResponseHeadGives504) {
  // The device reads the request and then waits for the proxy to give up on it.
  FakeDevice device([](int fd, const std::string&) {
    // Blocks until the proxy closes its side, so the handler ends without ever sending an answer.
    char c;
    (void)::recv(fd, &c, 1, 0);
  });
  // Only the limit on the device's response head is shortened, so the 504 can come from no other
  // time limit. The 200ms are far below the 2000ms allowed for the client's request head.
  RunningProxy p(device.port(), {.request_head = 2000ms, .upstream_head = 200ms, .accept_retry = 10ms});
  EXPECT_EQ(status_line(p.get("slow")), "HTTP/1.1 504 Gateway Timeout");
}

TEST(OpsProxy, BodyStreamsBeforeTheDeviceHasSentItAll) {
  // Declared before the device, so it is destroyed after it: the handler uses the latch by
  // reference.
  std::latch first_part_seen(1);
  FakeDevice device([&](int fd, const std::string&) {
    testing::send_all(fd, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nfirst\r\n");
    first_part_seen.wait();  // a proxy that buffered would never let the client see it
    testing::send_all(fd, "6\r\nsecond\r\n0\r\n\r\n");
  });
  RunningProxy p(device.port());
  int fd = testing::connect_to(p.port);
  testing::send_all(fd, "GET /" + p.token + "/app/ops-support-center/stream HTTP/1.1\r\nHost: " + p.host() +
                            "\r\nConnection: close\r\n\r\n");
  std::string seen;
  char buf[4096];
  // The head and the first chunk may arrive in separate reads, so the text is gathered until
  // "first" shows up.
  while (seen.find("first") == std::string::npos) {
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    ASSERT_GT(n, 0) << "the first part never arrived: " << seen;
    seen.append(buf, static_cast<size_t>(n));
  }
  // Only now may the device send the rest. Reading to the end before this would wait for data the
  // device is still holding back.
  first_part_seen.count_down();
  seen += testing::read_to_end(fd);
  ::close(fd);
  EXPECT_NE(seen.find("Transfer-Encoding: chunked\r\n"), std::string::npos);
  EXPECT_NE(seen.find("second"), std::string::npos);
  // The chunk of size zero that ends the body has to reach the client, or the client could not
  // tell a complete body from a broken one.
  EXPECT_TRUE(seen.ends_with("0\r\n\r\n"));
}

TEST(OpsProxy, LargeBodyWithLengthPassesWhole) {
  // 24 MiB is far more than the usual socket buffers hold, so the proxy has to relay it in many
  // reads and writes instead of one.
  const std::string body(24 * 1024 * 1024, 'z');
  FakeDevice device(FakeDevice::answer("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
                                       "\r\n\r\n" + body));
  RunningProxy p(device.port());
  const std::string response = p.get("huge");
  EXPECT_EQ(status_line(response), "HTTP/1.1 200 OK");
  EXPECT_EQ(body_of(response).size(), body.size());
}

// HTTP/1.0 does not know chunked encoding. The proxy has to unpack the chunks, so the client gets
// "abc" and not "3\r\nabc\r\n0\r\n\r\n", and the end of the connection marks the end of the body.
TEST(OpsProxy, Http10ClientGetsACloseDelimitedBody) {
  FakeDevice device(FakeDevice::answer("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n"));
  RunningProxy p(device.port());
  const std::string response = testing::exchange(
      p.port, "GET /" + p.token + "/app/ops-support-center/x HTTP/1.0\r\nHost: " + p.host() + "\r\n\r\n");
  EXPECT_EQ(status_line(response), "HTTP/1.0 200 OK");
  EXPECT_EQ(body_of(response), "abc");
}

TEST(OpsProxy, TwoRequestsOnOneConnectionAreAnsweredInOrder) {
  FakeDevice device([](int fd, const std::string& head) {
    // "center/" has 7 characters, so this takes the one letter after it, "a" or "b". The device
    // answers with that letter, which shows whose answer is whose.
    const std::string name = head.substr(head.find("center/") + 7, 1);
    testing::send_all(fd, "HTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\n" + name);
  });
  RunningProxy p(device.port());
  int fd = testing::connect_to(p.port);
  const std::string prefix = "GET /" + p.token + "/app/ops-support-center/";
  // Both requests go out in one send, so the second may already sit in the proxy's buffer while
  // the first is being answered and must not get lost. Only the second asks for close, which lets
  // read_to_end finish.
  testing::send_all(fd, prefix + "a HTTP/1.1\r\nHost: " + p.host() + "\r\n\r\n" + prefix + "b HTTP/1.1\r\nHost: " +
                            p.host() + "\r\nConnection: close\r\n\r\n");
  const std::string both = testing::read_to_end(fd);
  ::close(fd);
  // The blank line right before the letter ties the match to the start of a body.
  const auto first = both.find("\r\n\r\na");
  const auto second = both.find("\r\n\r\nb");
  ASSERT_NE(first, std::string::npos) << both;
  ASSERT_NE(second, std::string::npos) << both;
  EXPECT_LT(first, second);
}

// Each get() uses a client connection of its own and asks for it to be closed, yet the device sees
// a single connection. The kept device connection therefore outlives the client connection that
// opened it.
TEST(OpsProxy, DeviceConnectionIsReusedAcrossRequestsAndClosedOnRelease) {
  FakeDevice device([](int fd, const std::string&) { testing::send_all(fd, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"); },
                    "127.0.0.1", 0, FakeDevice::Serving::KeepAlive);
  auto p = std::make_unique<RunningProxy>(device.port());
  EXPECT_EQ(body_of(p->get("a")), "ok");
  EXPECT_EQ(body_of(p->get("b")), "ok");
  EXPECT_EQ(device.heads().size(), 2u);
  EXPECT_EQ(device.connections_accepted(), 1);
  // Still open before the release, so the close counted further down must come from the release.
  EXPECT_EQ(device.connections_closed_by_peer(), 0);
  p.reset();  // released
  // The close reaches the device's thread some time after reset() returns. The deadline turns a
  // close that never comes into a failed check instead of an endless loop.
  const auto until = std::chrono::steady_clock::now() + 10s;
  while (device.connections_closed_by_peer() == 0 && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(1ms);  // polls the count until the close arrives
  }
  EXPECT_EQ(device.connections_closed_by_peer(), 1);
}

TEST(OpsProxy, AKeptConnectionTheDeviceClosedIsReplacedUnnoticed) {
  // Each answer claims keep-alive, yet the device closes every connection after it.
  FakeDevice device([](int fd, const std::string&) { testing::send_all(fd, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"); });
  RunningProxy p(device.port());
  // The proxy may take a kept connection that the device has already closed. It then has to repeat
  // the request on a new connection without the client seeing an error.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(status_line(p.get("x")), "HTTP/1.1 200 OK") << i;
  // Five requests give exactly five heads, so no request reached the device twice.
  EXPECT_EQ(device.heads().size(), 5u);
}

// The device holds back the slow answer until the latch opens. A proxy that served one connection
// at a time could not answer the fast request while it waits on the slow one.
TEST(OpsProxy, ConnectionsAreServedConcurrently) {
  std::latch release_slow(1);
  FakeDevice device([&](int fd, const std::string& head) {
    if (head.find("center/slow") != std::string::npos) release_slow.wait();
    testing::send_all(fd, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
  });
  RunningProxy p(device.port());
  // launch::async forces a thread of its own. A deferred call would run only inside slow.get(),
  // and the two requests would never overlap.
  auto slow = std::async(std::launch::async, [&] { return p.get("slow"); });
  EXPECT_EQ(body_of(p.get("fast")), "ok");  // answered while the slow request still waits
  // Has to come before slow.get(), which waits for an answer the device sends only after this.
  release_slow.count_down();
  EXPECT_EQ(body_of(slow.get()), "ok");
}

TEST(OpsProxy, RequestBodyIsNeverForwardedAndEndsTheConnection) {
  FakeDevice device(FakeDevice::answer(kHello));
  RunningProxy p(device.port());
  // The request does not ask for close, so ending the connection is the proxy's own decision: it
  // does not use the three body bytes, and on a kept connection they would be read as the start of
  // the next request.
  const std::string response = testing::exchange(
      p.port, "GET /" + p.token + "/app/ops-support-center/x HTTP/1.1\r\nHost: " + p.host() +
                  "\r\nContent-Length: 3\r\n\r\nabc");
  EXPECT_EQ(status_line(response), "HTTP/1.1 200 OK");
  EXPECT_EQ(device.heads().at(0).find("Content-Length"), std::string::npos);
}

TEST(OpsProxy, SilentClientIsDisconnectedWithoutReply) {
  FakeDevice device(FakeDevice::answer(kHello));
  // Only the limit on the client's request head is short here, so that is the one that ends the
  // connection.
  RunningProxy p(device.port(), {.request_head = 200ms, .upstream_head = 2000ms, .accept_retry = 10ms});
  int fd = testing::connect_to(p.port);
  testing::send_all(fd, "GET /" + p.token);  // part of a head, then nothing
  // The empty result means the connection was closed without even an error status.
  EXPECT_EQ(testing::read_to_end(fd), "");
  ::close(fd);
}

TEST(OpsProxy, StopCutsAStreamingResponseAndJoins) {
  std::latch release_device(1);
  FakeDevice device([&](int fd, const std::string&) {
    // Promises 100 bytes but sends 4 and then waits, which keeps the proxy in the middle of the
    // body when the stop comes.
    testing::send_all(fd, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\npart");
    release_device.wait();
  });
  auto p = std::make_unique<RunningProxy>(device.port());
  int fd = testing::connect_to(p->port);
  testing::send_all(fd, "GET /" + p->token + "/app/ops-support-center/x HTTP/1.1\r\nHost: " + p->host() + "\r\n\r\n");
  std::string seen;
  char buf[256];
  while (seen.find("part") == std::string::npos) {
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    ASSERT_GT(n, 0);
    seen.append(buf, static_cast<size_t>(n));
  }
  // Copied because p is gone when the port is tried again below.
  const uint16_t port = p->port;
  p.reset();  // stops and joins
  // "part" was consumed by the loop above, so nothing more may arrive: the response ends 96 bytes
  // short of its stated length.
  EXPECT_EQ(testing::read_to_end(fd), "");  // ended early
  ::close(fd);
  // Opened only after the checks, so the end of the stream cannot be the device's doing. The
  // handler needs it to return.
  release_device.count_down();
  EXPECT_EQ(testing::connect_to(port), -1);  // the listener is closed
}

TEST(OpsProxy, FailedAcceptIsRetriedWhileTheUrlIsHandedOut) {
  // The device starts only once descriptors are back, so that its own accept never fails.
  const uint16_t device_port = testing::closed_port();
  RunningProxy p(device_port);
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);  // made before descriptors run out
  rlimit saved{};
  ::getrlimit(RLIMIT_NOFILE, &saved);
  // No descriptor left for the proxy's accept: it fails with EMFILE until the limit is back.
  rlimit none = saved;
  // The limit bounds descriptor numbers, not how many are open. socket() gave the lowest free
  // number, so every lower one is taken: with fd 9 the limit becomes 10, and the next descriptor
  // would need number 10, which is refused.
  none.rlim_cur = static_cast<rlim_t>(fd + 1);
  ::setrlimit(RLIMIT_NOFILE, &none);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(p.port);
  ::inet_pton(AF_INET, "127.0.0.1", &addr.sin_addr);
  // Succeeds although the proxy cannot accept: the kernel completes the handshake and queues the
  // connection in the listener's backlog.
  const int connected = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  std::this_thread::sleep_for(100ms);  // let accepts fail a few times; nothing is timed
  ::setrlimit(RLIMIT_NOFILE, &saved);
  // Checked only after the limit is restored. A failed ASSERT returns at once and would otherwise
  // leave the rest of the test program without descriptors.
  ASSERT_EQ(connected, 0);
  FakeDevice device(FakeDevice::answer(kHello), "127.0.0.1", device_port);
  // If the proxy had given up on accepting, no answer would ever come; the time-out turns that
  // into a failure instead of a hang.
  testing::set_receive_timeout(fd, 10);
  testing::send_all(fd, "GET /" + p.token + "/app/ops-support-center/x HTTP/1.1\r\nHost: " + p.host() +
                            "\r\nConnection: close\r\n\r\n");
  const std::string response = testing::read_to_end(fd);
  ::close(fd);
  EXPECT_EQ(status_line(response), "HTTP/1.1 200 OK");
}

TEST(OpsProxy, StopOutranksConnectionsWaitingToBeAccepted) {
  FakeDevice device(FakeDevice::answer(kHello));
  auto p = std::make_unique<RunningProxy>(device.port());
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  rlimit saved{};
  ::getrlimit(RLIMIT_NOFILE, &saved);
  // With no descriptor to accept into, the connection waits in the backlog while the stop comes.
  rlimit none = saved;
  // Same limit as in the test above: descriptor numbers up to fd are in use, so accept has none
  // left to give out.
  none.rlim_cur = static_cast<rlim_t>(fd + 1);
  ::setrlimit(RLIMIT_NOFILE, &none);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(p->port);
  ::inet_pton(AF_INET, "127.0.0.1", &addr.sin_addr);
  const int connected = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  // Stops the proxy while the limit is still low. Restoring it first would let a retry accept the
  // connection before the stop. This must also return although accepts keep failing.
  p.reset();
  ::setrlimit(RLIMIT_NOFILE, &saved);
  ASSERT_EQ(connected, 0);
  testing::set_receive_timeout(fd, 10);
  testing::send_all(fd, "GET / HTTP/1.1\r\n\r\n");
  // The queued connection ends with the listener, and not a byte is sent in reply to the request.
  EXPECT_EQ(testing::read_to_end(fd), "");
  ::close(fd);
  EXPECT_TRUE(device.heads().empty());
}

}  // namespace
}  // namespace pollux::ops_proxy
