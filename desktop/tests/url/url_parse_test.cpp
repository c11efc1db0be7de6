#include <gtest/gtest.h>

#include "core/url/url.hpp"

namespace {

struct Good {
  const char* input;
  const char* href;
  const char* host;
};
void PrintTo(const Good& c, std::ostream* os) { *os << c.input; }

class UrlGood : public testing::TestWithParam<Good> {};

TEST_P(UrlGood, ParsesAndSerializes) {
  auto url = pollux::url::parse(GetParam().input);
  ASSERT_TRUE(url.ok()) << GetParam().input << ": " << url.error();
  EXPECT_EQ(url->href(), GetParam().href);
  EXPECT_EQ(url->host, GetParam().host);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UrlGood,
    testing::Values(
        Good{"http://example.com", "http://example.com/", "example.com"},
        Good{"HTTPS://Example.COM:443/a/b?x=1#f", "https://example.com/a/b?x=1#f", "example.com"},
        Good{"http://example.com:80/", "http://example.com/", "example.com"},
        Good{"http://example.com:8080/", "http://example.com:8080/", "example.com"},
        Good{"http://example.com:/", "http://example.com/", "example.com"},
        Good{"  http://example.com/\t\n  ", "http://example.com/", "example.com"},
        Good{"http:example.com/a", "http://example.com/a", "example.com"},
        Good{"http:\\\\example.com\\a\\b", "http://example.com/a/b", "example.com"},
        Good{"http://a/b/../c/./d/..", "http://a/c/", "a"},
        Good{"http://a/%2e%2E/b/%2e", "http://a/b/", "a"},
        Good{"http://a/ b<c>?q r'#f g", "http://a/%20b%3Cc%3E?q%20r%27#f%20g", "a"},
        Good{"http://user:pa ss@host/", "http://user:pa%20ss@host/", "host"},
        Good{"http://a@b@host/", "http://a%40b@host/", "host"},
        // IPv4 number forms.
        Good{"http://127.0.0.1:5173/x", "http://127.0.0.1:5173/x", "127.0.0.1"},
        Good{"http://0x7f.1/", "http://127.0.0.1/", "127.0.0.1"},
        Good{"http://0177.0.0.1/", "http://127.0.0.1/", "127.0.0.1"},
        Good{"http://2130706433/", "http://127.0.0.1/", "127.0.0.1"},
        Good{"http://127.1/", "http://127.0.0.1/", "127.0.0.1"},
        Good{"http://192.168.0.1./", "http://192.168.0.1/", "192.168.0.1"},
        Good{"http://0x/", "http://0.0.0.0/", "0.0.0.0"},
        Good{"http://%31%32%37.0.0.1/", "http://127.0.0.1/", "127.0.0.1"},
        // IPv6.
        Good{"http://[::1]:8080/", "http://[::1]:8080/", "[::1]"},
        Good{"http://[0:0:0:0:0:0:0:1]/", "http://[::1]/", "[::1]"},
        Good{"http://[2001:DB8:0:0:1:0:0:1]/", "http://[2001:db8::1:0:0:1]/", "[2001:db8::1:0:0:1]"},
        Good{"http://[::ffff:127.0.0.1]/", "http://[::ffff:7f00:1]/", "[::ffff:7f00:1]"},
        // IDNA.
        Good{"http://bücher.example/", "http://xn--bcher-kva.example/", "xn--bcher-kva.example"},
        Good{"https://例子.测试/", "https://xn--fsqu00a.xn--0zwm56d/", "xn--fsqu00a.xn--0zwm56d"},
        Good{"http://EXAMPLE.com./", "http://example.com./", "example.com."},
        Good{"http://a_b.example/", "http://a_b.example/", "a_b.example"},
        Good{"http://-x-.example/", "http://-x-.example/", "-x-.example"},
        Good{"http://fa%C3%9F.de/", "http://xn--fa-hia.de/", "xn--fa-hia.de"},
        // Other schemes are kept apart, not refused.
        Good{"mailto:a@b.c?subject=hi", "mailto:a@b.c?subject=hi", ""},
        Good{"tel:+1-555", "tel:+1-555", ""},
        Good{"javascript:alert(1)", "javascript:alert(1)", ""},
        Good{"file:///tmp/a%20b", "file:///tmp/a%20b", ""},
        Good{"file://localhost/etc", "file:///etc", ""},
        Good{"foo://h:9/p/../q", "foo://h:9/q", "h"},
        Good{"wss://x.example:443/s", "wss://x.example/s", "x.example"}));

struct Bad {
  const char* input;
  const char* error;
};
void PrintTo(const Bad& c, std::ostream* os) { *os << c.input; }

class UrlBad : public testing::TestWithParam<Bad> {};

TEST_P(UrlBad, Refused) {
  auto url = pollux::url::parse(GetParam().input);
  ASSERT_FALSE(url.ok()) << GetParam().input << " gave " << url->href();
  EXPECT_EQ(url.error(), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UrlBad,
    testing::Values(Bad{"https://", "empty host"}, Bad{"http://", "empty host"}, Bad{"http:", "empty host"},
                    Bad{"http://user@/", "empty host"}, Bad{"http://:80/", "empty host"},
                    Bad{"", "relative URL without a base"}, Bad{"example.com", "relative URL without a base"},
                    Bad{"//example.com", "relative URL without a base"}, Bad{"1http://a", "relative URL without a base"},
                    Bad{"http://a:65536/", "invalid port number"}, Bad{"http://a:8o/", "invalid port number"},
                    Bad{"http://a:-1/", "invalid port number"},
                    Bad{"http://256.0.0.1/", "invalid IPv4 address"}, Bad{"http://1.2.3.4.5/", "invalid IPv4 address"},
                    Bad{"http://4294967296/", "invalid IPv4 address"}, Bad{"http://08.1/", "invalid IPv4 address"},
                    Bad{"http://1.2.3.09/", "invalid IPv4 address"}, Bad{"http://example.0x1g.1/", "invalid IPv4 address"},
                    Bad{"http://[::1/", "invalid IPv6 address"}, Bad{"http://[1:2:3:4:5:6:7:8:9]/", "invalid IPv6 address"},
                    Bad{"http://[::1::2]/", "invalid IPv6 address"}, Bad{"http://[::127.0.0.01]/", "invalid IPv6 address"},
                    Bad{"http://a<b/", "invalid domain character"}, Bad{"http://a%25b/", "invalid domain character"},
                    Bad{"http://a%00b/", "invalid domain character"}, Bad{"http://a^b/", "invalid domain character"},
                    Bad{"http://xn--a/", "invalid international domain name"},
                    Bad{"http://a\xe2\x80\x8d" "b/", "invalid international domain name"},
                    Bad{"http://%ff/", "invalid international domain name"},
                    Bad{"foo://a b/", "invalid domain character"}));

TEST(UrlParts, OriginAndPorts) {
  auto https = pollux::url::parse("https://a.example/x");
  ASSERT_TRUE(https.ok());
  EXPECT_EQ(https->origin(), "https://a.example");
  EXPECT_EQ(https->effective_port(), 443);
  EXPECT_FALSE(https->port.has_value());
  auto odd = pollux::url::parse("http://127.0.0.1:8080/");
  ASSERT_TRUE(odd.ok());
  EXPECT_EQ(odd->origin(), "http://127.0.0.1:8080");
  EXPECT_EQ(odd->host_kind, pollux::url::HostKind::Ipv4);
  auto mail = pollux::url::parse("MailTo:x@y");
  ASSERT_TRUE(mail.ok());
  EXPECT_EQ(mail->scheme, "mailto");
  EXPECT_EQ(mail->origin(), "null");
  EXPECT_FALSE(mail->has_host());
  EXPECT_EQ(mail->path, "x@y");
}

TEST(UrlParts, OriginOfPagesAndCustomSchemes) {
  const std::pair<const char*, const char*> cases[] = {
      {"HTTPS://Host.Example:0443/a?b#c", "https://host.example"},
      {"http://[::1]:8080/x", "http://[::1]:8080"},
      {"http://user:pw@h:80/", "http://h"},
      {"pollux://LocalHost/index.html", "pollux://localhost"},
      {"pollux://localhost:9/x", "pollux://localhost:9"},
      {"null", ""},
      {"file:///etc/hostname", ""},
      {"mailto:x@y", ""},
      {"http://h:99999/", ""},
  };
  for (const auto& [text, origin] : cases) {
    EXPECT_EQ(pollux::url::origin_of(text).value_or(""), origin) << text;
  }
}

}  // namespace
