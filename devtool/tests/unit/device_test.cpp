/*
 * Checks address clean-up, reply formatting, the stored config's JSON form and the choice of
 * proxy, all on plain values. Nothing is sent and no real environment variable is read, since the
 * proxy test passes its own lookup function.
 */
#include <gtest/gtest.h>

#include "config/config.hpp"
#include "device/device.hpp"
#include "net/http.hpp"

namespace qm {
namespace {

TEST(BaseURL, Table) {
  const std::pair<std::string, std::string> cases[] = {
      {" 192.168.1.10:8080// ", "http://192.168.1.10:8080"},
      {"https://hub.example/api/relay/x/", "https://hub.example/api/relay/x"},
      {"///", ""},
      {"  ", ""},
      {"http://a", "http://a"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(device::baseURL(in), out) << in;
}

TEST(Pretty, Table) {
  // Text that is not exactly one JSON value comes back unchanged. 9007199254740993 is 2^53 + 1,
  // which a double cannot hold, so it prints as 9007199254740992.
  const std::pair<std::string, std::string> cases[] = {
      {"not json", "not json"},
      {"", ""},
      {"{\"a\":1} x", "{\"a\":1} x"},
      {R"({"b":"<w>","a":9007199254740993})", "{\n  \"a\": 9007199254740992,\n  \"b\": \"\\u003cw\\u003e\"\n}"},
      {"[]\n", "[]"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(device::pretty(in), out) << in;
}

TEST(Config, EncodeOmitsEmptyOptionalKeysAndEndsWithoutLineFeed) {
  // Empty mc_token and client_id are left out, but device, token and user are written even when
  // empty.
  EXPECT_EQ(config::encode({"d", "t", "", "u", ""}), "{\n  \"device\": \"d\",\n  \"token\": \"t\",\n  \"user\": \"u\"\n}");
  EXPECT_EQ(config::encode({"", "", "m", "", "qm-cli-1"}),
            "{\n  \"device\": \"\",\n  \"token\": \"\",\n  \"mc_token\": \"m\",\n  \"user\": \"\",\n"
            "  \"client_id\": \"qm-cli-1\"\n}");
}

TEST(Config, DecodeIsLenient) {
  // The number in token is not a string, so that field alone is left empty and the others are
  // still read.
  auto c = config::decode(R"({"Mc_Token":"m","CLIENT_ID":"id","token":5,"device":"d"})");
  EXPECT_EQ(c.mcToken, "m");
  EXPECT_EQ(c.clientId, "id");
  EXPECT_EQ(c.token, "");
  EXPECT_EQ(c.device, "d");
  EXPECT_FALSE(c.loggedIn());
  EXPECT_EQ(config::decode("garbage").device, "");
}

TEST(Proxy, ChoiceFromTheEnvironment) {
  struct Case {
    std::map<std::string, std::string> env;
    std::string scheme, host, proxy, noProxy;
  };
  const Case cases[] = {
      {{{"HTTP_PROXY", "http://up:1"}, {"http_proxy", "http://low:1"}}, "http", "d", "http://up:1", ""},
      {{{"http_proxy", "low:1"}}, "http", "d", "http://low:1", ""},
      {{{"HTTP_PROXY", "http://up:1"}}, "https", "d", "", ""},
      {{{"https_proxy", "http://s:1"}, {"no_proxy", "x"}}, "https", "d", "http://s:1", "x"},
      {{{"HTTP_PROXY", "http://up:1"}, {"NO_PROXY", "a"}, {"no_proxy", "b"}}, "http", "d", "http://up:1", "a"},
      {{{"HTTP_PROXY", "http://up:1"}}, "http", "localhost", "", ""},
      {{{"HTTP_PROXY", "http://up:1"}}, "http", "127.3.0.1", "", ""},
      {{{"HTTP_PROXY", "http://up:1"}}, "http", "[::1]", "", ""},
      {{{"HTTP_PROXY", "http://up:1"}}, "http", "10.0.0.1", "http://up:1", ""},
  };
  for (const auto& c : cases) {
    auto env = [&](const char* name) {
      auto it = c.env.find(name);
      return it == c.env.end() ? std::string() : it->second;
    };
    auto choice = net::chooseProxy(c.scheme, c.host, env);
    EXPECT_EQ(choice.proxy, c.proxy) << c.host;
    EXPECT_EQ(choice.noProxy, c.noProxy) << c.host;
  }
}

}  // namespace
}  // namespace qm
