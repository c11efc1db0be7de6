// Tables of the proxy's pure rules: device bases, routes, header filter, loopback peers, hex.
#include <gtest/gtest.h>

#include <boost/asio/ip/address.hpp>

#include "localhost_app_proxy/device_base.hpp"
#include "localhost_app_proxy/headers.hpp"
#include "localhost_app_proxy/loopback.hpp"
#include "localhost_app_proxy/route.hpp"
#include "localhost_app_proxy/token.hpp"

namespace pollux::ops_proxy {
namespace {

TEST(ValidateDeviceBase, AcceptedWithTheirCanonicalForm) {
  const std::pair<const char*, const char*> cases[] = {
      {"http://192.168.1.20:8080", "http://192.168.1.20:8080"},
      {"http://192.168.1.20:8080/", "http://192.168.1.20:8080"},
      {"http://10.0.0.1:8080", "http://10.0.0.1:8080"},
      {"http://172.16.0.1:8080", "http://172.16.0.1:8080"},
      {"http://172.31.255.255:8080", "http://172.31.255.255:8080"},
      {"http://10.255.255.255:8080/", "http://10.255.255.255:8080"},
  };
  for (const auto& [text, canonical] : cases) {
    auto parsed = validate_device_base(text);
    ASSERT_TRUE(parsed) << text;
    EXPECT_EQ(canonical_device_base(*parsed), canonical);
  }
}

TEST(ValidateDeviceBase, Refused) {
  for (const char* text : {"http://192.168.1.20:8080//", "http://192.168.1.20", "http://192.168.1.20:80",
                           "https://192.168.1.20:8080", "HTTP://192.168.1.20:8080", "http://192.168.001.020:8080",
                           "http://172.32.0.1:8080", "http://172.15.0.1:8080", "http://127.0.0.1:8080",
                           "http://203.0.113.5:8080", "http://169.254.1.1:8080", "http://192.168.1.20:8080/app",
                           "http://device.local:8080", "http://[fd00::1]:8080", "http://user@192.168.1.20:8080",
                           "http://192.168.1.20:8080?x", "http://192.168.1.20:8080#x", "http://3232235796:8080",
                           "http://0xc0.168.1.20:8080", "http://192.168.1.20:08080", " http://192.168.1.20:8080",
                           "http://192.168.1.20:8080 ", "", "http://"}) {
    EXPECT_FALSE(validate_device_base(text)) << text;
  }
}

TEST(HexLower, TwoDigitsPerByteInOrder) {
  // 0x00 and 0x0f need their leading zero. Without it the text would be shorter and the bytes
  // could not be told apart.
  const std::uint8_t bytes[] = {0x00, 0x0f, 0xa0, 0xff};
  EXPECT_EQ(hex_lower(bytes), "000fa0ff");
  const std::string token = new_proxy_token();
  EXPECT_EQ(token.size(), 64u);
  EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos);
  // Each call makes a new token, so two proxies do not share one.
  EXPECT_NE(token, new_proxy_token());
}

const std::string kToken(64, 'a');
const std::string kHost = "127.0.0.1:4321";
const std::string kBase = "/" + kToken + "/app/ops-support-center/";

// Leaving `host` out sends the right Host value; passing nullopt stands for a request without a
// Host header.
std::optional<OpsSupportRoute> route(const std::string& target, std::optional<std::string> host = kHost) {
  return match_ops_support_route(target, host, kHost, kToken);
}

TEST(MatchOpsSupportRoute, SubPaths) {
  // "api" and "cap" are barred only as a whole first segment, in any case and also when escaped:
  // "%61pi" is "api", but "apis/x" and "x/api" pass. Escapes that decode to a separator, a dot
  // segment or a null byte are refused, and so is "%ff", which is not valid UTF-8, unlike
  // "%c3%a9". "100%" passes with its incomplete escape, while "100%25", which decodes to the same
  // text, does not.
  const std::pair<std::string, bool> cases[] = {
      {"", true},           {"index.html", true},   {"apis/x", true},      {"x/api", true},
      {".well-known/x", true}, {"%c3%a9", true},   {"100%", true},        {"API/x", false},
      {"Api", false},       {"CAP/x", false},        {"%41PI/x", false},   {"api%00/x", false},
      {"%00", false},       {"x%00.html", false},
      {"a%20b", true},      {"api", false},          {"api/x", false},     {"cap", false},
      {"cap/", false},      {"%61pi/x", false},      {"%63ap?x=1", false}, {"%2E%2E/x", false},
      {"a%2Fb", false},     {"a%5Cb", false},        {"100%25", false},    {"a//b", false},
      {"a\\b", false},      {"./x", false},          {"x/..", false},      {"x/./y", false},
      {"%ff", false},       {"%2e", false},          {"..", false},
  };
  for (const auto& [sub_path, forwarded] : cases) {
    EXPECT_EQ(route(kBase + sub_path).has_value(), forwarded) << sub_path;
  }
}

TEST(MatchOpsSupportRoute, PathAndQueryAsReceived) {
  auto r = route(kBase + "%c3%a9/x?a=1&b=%20");
  ASSERT_TRUE(r);
  // Decoding serves only the checks. The path handed on keeps the escapes as received and loses
  // just the token.
  EXPECT_EQ(r->path, "/app/ops-support-center/%c3%a9/x");
  EXPECT_EQ(r->query, "a=1&b=%20");
  // The optional tells an empty query from a missing one, which the forwarded request line has to
  // reproduce.
  EXPECT_EQ(route(kBase + "x?")->query, "");
  EXPECT_EQ(route(kBase + "x")->query, std::nullopt);
  EXPECT_EQ(route(kBase)->path, "/app/ops-support-center/");
}

TEST(MatchOpsSupportRoute, RefusedRequests) {
  std::string upper = kBase;
  // Index 0 is the slash, so 1 to 64 are exactly the token's characters. Hex digits in upper case
  // must not match.
  for (size_t i = 1; i <= 64; ++i) upper[i] = 'A';
  // Each case departs from the accepted request in one respect or uses another form of request
  // target. The Host must match to the last byte: a port one higher or a trailing control
  // character is enough to refuse it.
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"/" + kToken + "/app/ops-support-center", kHost},            // without the final "/"
      {"/" + std::string(64, 'b') + "/app/ops-support-center/", kHost},  // wrong token
      {upper, kHost},                                                 // token in upper case
      {"/" + kToken.substr(1) + "/app/ops-support-center/", kHost},   // short token
      {"/app/ops-support-center/", kHost},                            // no token
      {"/" + kToken + "/app/other/", kHost},
      {kBase, "localhost:4321"},
      {kBase, "127.0.0.1:4322"},
      {kBase, "127.0.0.1:4321\x7f"},
      {kBase, std::nullopt},
      {"http://" + kHost + kBase, kHost},  // absolute form
      {kHost, kHost},                      // authority form
      {"*", kHost},
      {kBase + "x#frag", kHost},
  };
  for (const auto& [target, host] : cases) EXPECT_FALSE(route(target, host)) << target;
}

// Only a whole segment of one or two dots counts, with or without a slash before it. Names that
// merely begin or end with a dot, and "...", are ordinary segments.
TEST(HasDotSegment, Segments) {
  EXPECT_TRUE(has_dot_segment("/a/./b"));
  EXPECT_TRUE(has_dot_segment("/a/.."));
  EXPECT_TRUE(has_dot_segment("."));
  EXPECT_FALSE(has_dot_segment("/a/.b/c."));
  EXPECT_FALSE(has_dot_segment("/a/.../b"));
}

TEST(FilterForwardedHeaders, DropsTheListedNamesAndKeepsTheRestInOrder) {
  // Names match in any case. The first Connection value lists X-Custom and Foo, so "x-custom" and
  // "FOO" go too, although they come later. The second holds a control character and adds no
  // names, so Bar stays, but that connection header itself is still dropped.
  const HeaderList in = {
      {"Accept", "a"},           {"TE", "x"},          {"Host", "h"},           {"Cookie", "c"},
      {"Trailer", "t"},          {"Upgrade", "u"},     {"Refresh", "0"},        {"Location", "/"},
      {"Connection", "X-Custom, , Foo "}, {"Keep-Alive", "1"}, {"Set-Cookie", "s"}, {"X-MC-Token", "m"},
      {"Authorization", "b"},    {"Transfer-Encoding", "chunked"}, {"Proxy-Authorization", "p"},
      {"Sec-WebSocket-Key", "k"}, {"X-Quillmar-Id", "q"}, {"Webhost-Ipc", "w"}, {"X-Webhost-Origin", "o"},
      {"x-custom", "dropped"},   {"FOO", "dropped"},   {"Content-Length", "3"}, {"Accept", "b"},
      {"X-Other", "kept"},       {"connection", "bar\x01"}, {"Bar", "kept: listed only by a bad value"},
  };
  const HeaderList out = {{"Accept", "a"}, {"Content-Length", "3"}, {"Accept", "b"}, {"X-Other", "kept"},
                          {"Bar", "kept: listed only by a bad value"}};
  EXPECT_EQ(filter_forwarded_headers(in), out);
}

TEST(FilterForwardedHeaders, ConnectionTokens) {
  // Values of repeated headers are joined in order, each name trimmed of spaces and tabs and put
  // in lower case. The gap between two commas stays as an empty token.
  EXPECT_EQ(connection_header_tokens({{"Connection", " Keep-Alive ,X-A,,\tB\t"}, {"connection", "c"}}),
            (std::vector<std::string>{"keep-alive", "x-a", "", "b", "c"}));
  // A byte outside ASCII makes the whole value count for nothing.
  EXPECT_TRUE(connection_header_tokens({{"Connection", "caf\xc3\xa9"}}).empty());
}

TEST(IsLoopbackPeer, Addresses) {
  const std::pair<const char*, bool> cases[] = {
      {"127.0.0.1", true}, {"127.0.0.2", true}, {"127.255.255.254", true}, {"::1", true},
      {"10.0.0.1", false}, {"0.0.0.0", false},  {"::2", false},           {"::ffff:127.0.0.1", false},
      {"::", false},       {"128.0.0.1", false},
  };
  for (const auto& [text, loopback] : cases) {
    EXPECT_EQ(is_loopback_peer(boost::asio::ip::make_address(text)), loopback) << text;
  }
}

}  // namespace
}  // namespace pollux::ops_proxy
