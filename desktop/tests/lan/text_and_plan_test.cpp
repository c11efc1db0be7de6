/*
 * Checks the text and address helpers of the LAN scan as plain function calls, with no device or
 * connection. Tables drive the lossy UTF-8 decoding, the Unicode trimming and the choice of hosts,
 * and a failing row prints its input or own host number. The address filter is fed socket
 * addresses built by a small helper.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>

#include <cstring>

#include "core/utf8/utf8.hpp"
#include "host/lan/scan_plan.hpp"
#include "host/lan/utf8_text.hpp"

namespace pollux::lan {
namespace {

// A sequence cut short counts as one piece, but a byte that cannot continue its lead starts a new
// one: E5 AE gives one mark, while A0 may not follow ED, so ED A0 80 gives three.
TEST(DecodeUtf8Lossy, ReplacesEachIllFormedSubpart) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"plain", "plain"},
      {"客厅", "客厅"},
      {"a\xFF" "b", "a\xEF\xBF\xBD" "b"},
      {"\xE5\xAE", "\xEF\xBF\xBD"},                      // truncated three-byte sequence: one U+FFFD
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate: each byte
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},          // overlong
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
  };
  for (const auto& c : cases) EXPECT_EQ(lossy_utf8(c.in), c.out) << c.in;
}

TEST(TrimUnicodeSpace, RemovesUnicodeWhiteSpaceAtBothEnds) {
  const struct {
    std::string in, out;
  } cases[] = {
      {" \t\r\n{}\n", "{}"},
      {"\xE3\x80\x80{}\xC2\xA0", "{}"},  // ideographic space, no-break space
      {"\xE2\x80\x8B{}", "\xE2\x80\x8B{}"},  // zero-width space is not white space
      {"   ", ""},
      {"a b", "a b"},
  };
  for (const auto& c : cases) EXPECT_EQ(trim_unicode_space(c.in), c.out) << c.in;
}

TEST(HostsToProbe, LeavesOutOwnHostNumberOnly) {
  const struct {
    // Own number 100 leaves 254 - 1 = 253 hosts; 0 and 255 are outside 1 to 254, so nothing is
    // dropped and 254 remain.
    int own, count, first, last;
  } cases[] = {{1, 253, 2, 254}, {254, 253, 1, 253}, {0, 254, 1, 254}, {255, 254, 1, 254}, {100, 253, 1, 254}};
  for (const auto& c : cases) {
    const auto hosts = hosts_to_probe(Ipv4{{10, 1, 2, static_cast<std::uint8_t>(c.own)}});
    ASSERT_EQ(static_cast<int>(hosts.size()), c.count) << c.own;
    EXPECT_EQ(hosts.front().octets[3], c.first);
    EXPECT_EQ(hosts.back().octets[3], c.last);
    for (std::size_t i = 0; i < hosts.size(); ++i) {
      EXPECT_NE(hosts[i].octets[3], c.own);
      EXPECT_EQ(hosts[i].text().substr(0, 7), "10.1.2.");
      if (i > 0) {
        // Strictly rising numbers also rule out duplicates.
        EXPECT_LT(hosts[i - 1].octets[3], hosts[i].octets[3]);
      }
    }
  }
}

sockaddr_storage ipv4(const char* text) {
  sockaddr_storage s{};
  sockaddr_in in{};
  in.sin_family = AF_INET;
  inet_pton(AF_INET, text, &in.sin_addr);
  std::memcpy(&s, &in, sizeof in);
  return s;
}

TEST(ScannableAddress, RefusesLoopbackUnspecifiedAndIpv6) {
  EXPECT_EQ(scannable_address(ipv4("10.20.30.40")), (Ipv4{{10, 20, 30, 40}}));
  EXPECT_EQ(scannable_address(ipv4("127.0.0.1")), std::nullopt);
  EXPECT_EQ(scannable_address(ipv4("127.8.9.10")), std::nullopt);
  EXPECT_EQ(scannable_address(ipv4("0.0.0.0")), std::nullopt);
  sockaddr_storage v6{};
  v6.ss_family = AF_INET6;
  EXPECT_EQ(scannable_address(v6), std::nullopt);
}

}  // namespace
}  // namespace pollux::lan
