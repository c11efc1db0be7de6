// The grant table, checked by the framework's command authority as the running host does.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>

#include "config/app_config.hpp"
#include "core/command_authority.hpp"

namespace quillmar::config {
namespace {

using webhost::GrantEntry;

// Only the grant list is kept from the generated record. It is built once, so the authority and
// the tests that walk the list see the same grants.
const std::vector<webhost::CommandGrant>& grants() {
  static const auto value = generate_context(embedded_assets()).grants;
  return value;
}

// Compiles the grants on first use and shares the result. If they do not compile, the exception
// leaves the initializer, the calling test fails with the build error, and the next caller tries
// again.
const webhost::core::CommandAuthority& authority() {
  static const auto value = [] {
    auto built = webhost::core::CommandAuthority::build(grants());
    if (!built) throw std::logic_error("grants do not compile: " + built.error());
    return std::move(built).value();
  }();
  return value;
}

constexpr std::string_view kLocal = webhost::core::kAppOrigin;

// One question to the authority, and the answer it must give: may this command run from the window
// with this label, on a page of this origin?
struct Case {
  std::string command, label, origin;
  bool allowed;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages in place of a
// dump of the object's bytes.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.command << " from " << c.label << " at " << c.origin << (c.allowed ? " allowed" : " refused");
}

// The fixture is empty because the authority is shared and a check depends only on its three
// arguments.
class GrantCases : public ::testing::TestWithParam<Case> {};

TEST_P(GrantCases, Decision) {
  const auto& c = GetParam();
  const auto decision = authority().check(c.command, c.label, c.origin);
  EXPECT_EQ(decision.ok(), c.allowed) << ::testing::PrintToString(c);
  // The error is read only when the check really refused, so a command that is wrongly allowed
  // reports one clear mismatch. The message names the command alone and is the same for a wrong
  // window, a wrong origin or an unknown command.
  if (!c.allowed && !decision.ok()) {
    EXPECT_EQ(decision.error(), "Command " + c.command + " not allowed by ACL");
  }
}

// The second address spells out the default https port and must be treated as the first. The last
// one is plain http as well, but on port 8080, and is refused where the other http address is
// allowed.
const std::string kHttps = "https://apps.example.com", kHttps443 = "https://apps.example.com:443",
                  kHttp = "http://apps.example.com", kDevice = "http://192.168.1.20:8080";

// Allowed rows stand beside near misses that change one thing. local_read passes in main at the
// app's origin, but fails in main at a remote origin and in an app webview at the app's origin, so
// label and origin must both fit. Plugin commands are granted one by one: toggle_maximize passes
// while maximize does not. A command that no grant names is refused.
INSTANTIATE_TEST_SUITE_P(
    Table, GrantCases,
    ::testing::Values(
        Case{"local_read", "topic-42", std::string(kLocal), true},
        Case{"local_read", "main", std::string(kLocal), true},
        Case{"local_read", "app-webview-shop", kHttps, false},
        Case{"local_read", "app-webview-shop", std::string(kLocal), false},
        Case{"local_read", "inapp-browser", kHttps, false},
        Case{"local_read", "main", kHttps, false},  // a remote frame inside main
        Case{"app_info", "settings", std::string(kLocal), false},
        Case{"complete_app_link_request", "main", std::string(kLocal), true},
        Case{"complete_app_link_request", "topic-1", std::string(kLocal), false},
        Case{"complete_app_link_request", "app-webview-shop", kHttps, false},
        Case{"request_app_link", "main", std::string(kLocal), false},
        Case{"request_app_link", "app-webview-shop", kHttps, true},
        Case{"request_app_link", "app-webview-shop", kHttps443, true},
        Case{"request_app_link", "app-webview-shop", kHttp, true},
        Case{"request_app_link", "app-webview-shop", kDevice, false},
        Case{"request_app_link", "app-webview-shop", std::string(kLocal), false},
        Case{"request_app_link", "app-webview-shop", "null", false},
        Case{"request_app_link", "inapp-browser", kHttps, false},
        Case{"query_app_link_request", "app-webview-shop", kHttps, true},
        Case{"query_app_link_request", "app-webview-shop", kDevice, false},
        Case{"query_app_link_request", "topic-1", std::string(kLocal), false},
        Case{"prepare_ops_support_localhost_proxy", "main", std::string(kLocal), true},
        Case{"prepare_ops_support_localhost_proxy", "topic-9", std::string(kLocal), true},
        Case{"release_ops_support_localhost_proxy", "main", std::string(kLocal), true},
        Case{"release_ops_support_localhost_proxy", "topic-9", std::string(kLocal), true},
        Case{"plugin:window|minimize", "main", std::string(kLocal), true},
        Case{"plugin:window|toggle_maximize", "main", std::string(kLocal), true},
        Case{"plugin:window|start_dragging", "topic-3", std::string(kLocal), true},
        Case{"plugin:window|close", "main", std::string(kLocal), true},
        Case{"plugin:window|set_focus", "main", std::string(kLocal), false},
        Case{"plugin:window|maximize", "main", std::string(kLocal), false},
        Case{"plugin:window|hide", "main", std::string(kLocal), false},
        Case{"plugin:clipboard-manager|read_image", "main", std::string(kLocal), true},
        Case{"plugin:clipboard-manager|read_text", "main", std::string(kLocal), true},
        Case{"plugin:clipboard-manager|write_text", "main", std::string(kLocal), false},
        Case{"plugin:notification|is_permission_granted", "inapp-browser", kHttps, true},
        Case{"plugin:notification|is_permission_granted", "inapp-viewer", kHttp, true},
        Case{"plugin:notification|is_permission_granted", "inapp-viewer", kDevice, false},
        Case{"plugin:notification|is_permission_granted", "inapp-browser", std::string(kLocal), false},
        Case{"plugin:notification|is_permission_granted", "app-webview-shop", kHttps, false},
        Case{"plugin:notification|notify", "inapp-browser", kHttps, false},
        Case{"plugin:app|version", "inapp-browser", kHttps, false},
        Case{"plugin:app|version", "main", std::string(kLocal), true},
        Case{"plugin:app|framework_version", "main", std::string(kLocal), true},
        Case{"plugin:fs|write_file", "topic-3", std::string(kLocal), true},
        Case{"plugin:opener|open_url", "main", std::string(kLocal), true},
        Case{"no_such_command", "main", std::string(kLocal), false}));

TEST(Grants, EveryOwnCommandHasOneGrantAndNoDeny) {
  const auto names = own_command_names();
  EXPECT_EQ(names.size(), 24u);
  // The set drops repeated names, so equal sizes prove that the names are unique.
  EXPECT_EQ(std::set(names.begin(), names.end()).size(), names.size());
  for (auto name : names) {
    // Exactly one grant means that a command is neither forgotten nor spread over two entries
    // whose rules would have to be read together.
    EXPECT_EQ(std::ranges::count(grants(), std::string(name), &webhost::CommandGrant::command), 1) << name;
  }
  // This covers the plugin grants too, so a refusal in the case table comes from a missing allow
  // and not from a deny entry.
  for (const auto& grant : grants()) EXPECT_TRUE(grant.deny.empty()) << grant.command;
}

TEST(Grants, OwnManifestHasAnAllowAndADenyPerCommand) {
  std::set<std::string> permissions;
  for (const auto& [command, allow, deny] : own_permission_manifest()) {
    // A copy is edited because permission names use hyphens where commands use underscores:
    // local_read becomes allow-local-read and deny-local-read.
    std::string kebab(command);
    std::ranges::replace(kebab, '_', '-');
    EXPECT_EQ(allow, "allow-" + kebab);
    EXPECT_EQ(deny, "deny-" + kebab);
    permissions.insert({allow, deny});
  }
  // 24 commands with two permissions each give 48; a name used twice would lower the count.
  EXPECT_EQ(permissions.size(), 48u);
  EXPECT_TRUE(permissions.contains("allow-prepare-ops-support-localhost-proxy"));
}

TEST(Grants, LocalMainAndTopicGetEveryOwnCommandButTheAppLinkOnes) {
  std::set<std::string> granted;
  for (auto name : own_command_names()) {
    // The label is a topic window at the app's own origin. complete_app_link_request is refused
    // here although the case table allows it in main, and the other two app-link commands are
    // meant for remote app webviews.
    if (authority().check(name, "topic-7", kLocal)) granted.insert(std::string(name));
  }
  // 24 own commands less the three app-link ones.
  EXPECT_EQ(granted.size(), 21u);
  for (auto name : {"complete_app_link_request", "request_app_link", "query_app_link_request"}) {
    EXPECT_FALSE(granted.contains(name)) << name;
  }
}

TEST(Grants, PluginCommandCountsPerPlugin) {
  std::map<std::string, int> counts;
  for (const auto& grant : grants()) {
    if (!grant.command.starts_with("plugin:")) continue;
    // The name lies between the seven characters of the prefix and the bar. In
    // plugin:fs|write_file the bar is at index 9, so two characters from index 7 give fs.
    counts[grant.command.substr(7, grant.command.find('|') - 7)]++;
  }
  // The maps must be equal, so a plugin not listed here fails the test just as a changed count
  // does. When a plugin grant is added or removed, its number must change with it.
  const std::map<std::string, int> expected = {
      {"app", 8},  {"clipboard-manager", 3}, {"dialog", 2},    {"event", 4},    {"fs", 4},
      {"image", 5}, {"menu", 22},            {"notification", 16}, {"opener", 3}, {"path", 8},
      {"resources", 1}, {"tray", 12},        {"updater", 4},   {"webview", 4},  {"window", 32}};
  EXPECT_EQ(counts, expected);
}

TEST(Grants, OnlyTheKnownWindowsAppear) {
  // Windows are compared as the pattern text in the grant, with no wildcard matching: topic-* is
  // known, but a grant written for topic-7 would fail.
  const std::set<std::string> known = {"main", "topic-*", "app-webview-*", "inapp-browser", "inapp-viewer"};
  for (const auto& grant : grants()) {
    for (const auto& entry : grant.allow) {
      for (const auto& window : entry.windows) EXPECT_TRUE(known.contains(window)) << grant.command << " " << window;
      // Only entries for remote pages have their address pattern checked; the two permitted
      // patterns differ in scheme and name no port.
      if (entry.context == GrantEntry::Context::Remote) {
        EXPECT_TRUE(entry.url_pattern == "http://*" || entry.url_pattern == "https://*") << entry.url_pattern;
      }
    }
  }
}

}  // namespace
}  // namespace quillmar::config
