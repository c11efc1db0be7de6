/*
 * Checks how the updater reads its settings from JSON and builds the headers it sends. Settings
 * are refused as a whole when the endpoints are missing or insecure, or when the install mode is
 * unknown. Header values are dropped when empty and refused when they hold control characters, and
 * a default header is added only where none of that name exists. Error texts are compared exactly.
 */
#include <gtest/gtest.h>

#include "host/update/request_headers.hpp"
#include "host/update/settings.hpp"

namespace pollux::update {
namespace {

// These stay alive for the whole run, so the case table below can keep plain pointers from c_str.
const std::string kHttpsText = "The configured updater endpoint must use a secure protocol like `https`.";
const std::string kNoEndpoints = "Updater does not have any endpoints set.";

TEST(ParseUpdaterSettings, ReadsEndpointsKeyAndInstallMode) {
  const auto s = parse_updater_settings(
      R"({"updater":{"endpoints":["https://updates.example.test/api/v1/update/quillmar/pro-client/latest.json"],)"
      R"("pubkey":"cHVi","windows":{"installMode":"quiet","installerArgs":["/D=x"]}}})");
  ASSERT_TRUE(s) << s.error();
  EXPECT_EQ(s->endpoints, std::vector<std::string>{"https://updates.example.test/api/v1/update/quillmar/pro-client/latest.json"});
  EXPECT_EQ(s->pubkey, "cHVi");
  EXPECT_EQ(s->install_mode, InstallMode::Quiet);
  EXPECT_EQ(s->installer_args, std::vector<std::string>{"/D=x"});

  const auto defaults = parse_updater_settings(R"({"updater":{"endpoints":["https://u.example.test/m.json"]}})");
  ASSERT_TRUE(defaults);
  EXPECT_EQ(defaults->install_mode, InstallMode::Passive);
  EXPECT_TRUE(defaults->installer_args.empty());
}

// One insecure endpoint refuses the whole list, even beside an https one. A missing updater
// section, a missing list and an empty list give the same error.
TEST(ParseUpdaterSettings, RefusesWithTheUpdaterTexts) {
  const struct {
    const char *json, *error;
  } cases[] = {
      {R"({"updater":{"endpoints":["http://u.example.test/m.json"]}})", kHttpsText.c_str()},
      {R"({"updater":{"endpoints":["https://u.example.test/m.json","ftp://u.example.test/m"]}})", kHttpsText.c_str()},
      {R"({"updater":{"endpoints":[]}})", kNoEndpoints.c_str()},
      {R"({"updater":{}})", kNoEndpoints.c_str()},
      {R"({})", kNoEndpoints.c_str()},
      {R"({"updater":{"endpoints":["https://u.example.test/m.json"],"windows":{"installMode":"loud"}}})",
       "unknown variant `loud`, expected one of `basicUi`, `quiet`, `passive`"},
  };
  for (const auto& c : cases) {
    const auto s = parse_updater_settings(c.json);
    ASSERT_FALSE(s) << c.json;
    EXPECT_EQ(s.error(), c.error) << c.json;
  }
}

using Opt = std::optional<std::string>;

// An absent value and an empty one are both skipped, and the rest keep the order install, account,
// channel. Values pass unchanged: surrounding blanks are not trimmed and non-ASCII text is kept.
TEST(IdentifyingHeaders, SendsOnlyNonEmptyValuesInOrder) {
  const struct {
    Opt install, account, channel;
    Headers expected;
  } cases[] = {
      {std::nullopt, std::nullopt, std::nullopt, {}},
      {"", "", "", {}},
      {std::nullopt, std::nullopt, "beta", {{"X-Channel", "beta"}}},
      {"i-1", "42", "beta", {{"X-Install-Id", "i-1"}, {"X-Account-Id", "42"}, {"X-Channel", "beta"}}},
      {" padded\t", "", std::nullopt, {{"X-Install-Id", " padded\t"}}},
      {"账户", std::nullopt, std::nullopt, {{"X-Install-Id", "账户"}}},
  };
  for (const auto& c : cases) {
    const auto h = identifying_headers(c.install, c.account, c.channel);
    ASSERT_TRUE(h);
    EXPECT_EQ(*h, c.expected);
  }
}

TEST(IdentifyingHeaders, RefusesControlCharactersOtherThanTab) {
  // The explicit length 3 keeps the NUL and the b after it, where the literal alone would end at
  // a. 0x1f is the last control character before the space, and 0x7f is DEL.
  for (const std::string& bad : {std::string("a\nb"), std::string("a\rb"), std::string("a\x7f"), std::string("a\0b", 3),
                                std::string("\x1f")}) {
    const auto h = identifying_headers(std::nullopt, bad, std::nullopt);
    ASSERT_FALSE(h);
    EXPECT_EQ(h.error(), "failed to parse header value");
  }
}

TEST(WithDefaultHeader, KeepsAnExistingHeaderOfAnyCase) {
  EXPECT_EQ(with_default_header({{"X-Channel", "beta"}}, "Accept", "application/json"),
            (Headers{{"X-Channel", "beta"}, {"Accept", "application/json"}}));
  // Names match without regard to case, and the existing entry keeps both its spelling and its
  // value, so a caller's own choice wins over the default.
  EXPECT_EQ(with_default_header({{"accept", "*/*"}}, "Accept", "application/json"), (Headers{{"accept", "*/*"}}));
}

}  // namespace
}  // namespace pollux::update
