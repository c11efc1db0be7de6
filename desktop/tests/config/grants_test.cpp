// The grant table: who may call which command. The authority's matching rules (URL patterns,
// ports) are the framework's; here every caller is a page on its scheme's default port.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <set>
#include <string>

#include "config/app_config.hpp"

namespace quillmar::config {
namespace {

using webhost::GrantEntry;

const std::vector<webhost::CommandGrant>& grants() {
  static const auto value = generate_context(embedded_assets()).grants;
  return value;
}

struct Caller {
  std::string label;
  std::string scheme;  // "" for a page of the app's own origin
};

// Every window pattern of the table is a literal or ends in its only '*'.
bool label_matches(const std::string& pattern, const std::string& label) {
  return pattern.ends_with('*') ? label.starts_with(pattern.substr(0, pattern.size() - 1)) : pattern == label;
}

bool entry_matches(const GrantEntry& entry, const Caller& caller) {
  const bool context = caller.scheme.empty() ? entry.context == GrantEntry::Context::Local
                                             : entry.context == GrantEntry::Context::Remote &&
                                                   entry.url_pattern == caller.scheme + "://*";
  return context && std::ranges::any_of(entry.windows, [&](const auto& p) { return label_matches(p, caller.label); });
}

bool allowed(const std::string& command, const Caller& caller) {
  const auto it = std::ranges::find(grants(), command, &webhost::CommandGrant::command);
  if (it == grants().end()) return false;
  if (std::ranges::any_of(it->deny, [&](const auto& e) { return entry_matches(e, caller); })) return false;
  return std::ranges::any_of(it->allow, [&](const auto& e) { return entry_matches(e, caller); });
}

struct Case {
  std::string command;
  Caller caller;
  bool allowed;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.command << " from " << c.caller.label << " (" << (c.caller.scheme.empty() ? "local" : c.caller.scheme)
      << (c.allowed ? ") allowed" : ") refused");
}

class GrantCases : public ::testing::TestWithParam<Case> {};

TEST_P(GrantCases, Decision) {
  const auto& c = GetParam();
  EXPECT_EQ(allowed(c.command, c.caller), c.allowed) << ::testing::PrintToString(c);
}

const Caller kMain{"main", ""}, kTopic{"topic-42", ""}, kAppHttps{"app-webview-shop", "https"},
    kAppHttp{"app-webview-shop", "http"}, kAppLocal{"app-webview-shop", ""}, kBrowser{"inapp-browser", "https"},
    kViewer{"inapp-viewer", "http"}, kBrowserLocal{"inapp-browser", ""}, kOther{"settings", ""};

INSTANTIATE_TEST_SUITE_P(
    Table, GrantCases,
    ::testing::Values(
        Case{"local_read", kTopic, true}, Case{"local_read", kMain, true}, Case{"local_read", kAppHttps, false},
        Case{"local_read", kAppLocal, false}, Case{"local_read", kBrowser, false}, Case{"app_info", kOther, false},
        Case{"complete_app_link_request", kMain, true}, Case{"complete_app_link_request", kTopic, false},
        Case{"complete_app_link_request", kAppHttps, false}, Case{"request_app_link", kMain, false},
        Case{"request_app_link", kAppHttps, true}, Case{"request_app_link", kAppHttp, true},
        Case{"request_app_link", kAppLocal, false}, Case{"query_app_link_request", kAppHttps, true},
        Case{"query_app_link_request", kTopic, false}, Case{"request_app_link", kBrowser, false},
        Case{"prepare_ops_support_localhost_proxy", kMain, true},
        Case{"prepare_ops_support_localhost_proxy", kTopic, true},
        Case{"release_ops_support_localhost_proxy", kMain, true},
        Case{"release_ops_support_localhost_proxy", kTopic, true}, Case{"plugin:window|minimize", kMain, true},
        Case{"plugin:window|toggle_maximize", kMain, true}, Case{"plugin:window|start_dragging", kTopic, true},
        Case{"plugin:window|close", kMain, true}, Case{"plugin:window|set_focus", kMain, false},
        Case{"plugin:window|maximize", kMain, false}, Case{"plugin:window|hide", kMain, false},
        Case{"plugin:clipboard-manager|read_image", kMain, true},
        Case{"plugin:clipboard-manager|read_text", kMain, true},
        Case{"plugin:clipboard-manager|write_text", kMain, false},
        Case{"plugin:notification|is_permission_granted", kBrowser, true},
        Case{"plugin:notification|is_permission_granted", kViewer, true},
        Case{"plugin:notification|is_permission_granted", kBrowserLocal, false},
        Case{"plugin:notification|is_permission_granted", kAppHttps, false},
        Case{"plugin:notification|notify", kBrowser, false}, Case{"plugin:app|version", kBrowser, false},
        Case{"plugin:app|version", kMain, true}, Case{"plugin:fs|write_file", kTopic, true},
        Case{"plugin:opener|open_url", kMain, true}, Case{"no_such_command", kMain, false}));

TEST(Grants, EveryOwnCommandHasOneGrantAndNoDeny) {
  const auto names = own_command_names();
  EXPECT_EQ(names.size(), 24u);
  EXPECT_EQ(std::set(names.begin(), names.end()).size(), names.size());
  for (auto name : names) {
    EXPECT_EQ(std::ranges::count(grants(), std::string(name), &webhost::CommandGrant::command), 1) << name;
  }
  for (const auto& grant : grants()) EXPECT_TRUE(grant.deny.empty()) << grant.command;
}

TEST(Grants, OwnManifestHasAnAllowAndADenyPerCommand) {
  std::set<std::string> permissions;
  for (const auto& [command, allow, deny] : own_permission_manifest()) {
    std::string kebab(command);
    std::ranges::replace(kebab, '_', '-');
    EXPECT_EQ(allow, "allow-" + kebab);
    EXPECT_EQ(deny, "deny-" + kebab);
    permissions.insert({allow, deny});
  }
  EXPECT_EQ(permissions.size(), 48u);
  EXPECT_TRUE(permissions.contains("allow-prepare-ops-support-localhost-proxy"));
}

TEST(Grants, LocalMainAndTopicGetEveryOwnCommandButTheAppLinkOnes) {
  std::set<std::string> granted;
  for (auto name : own_command_names()) {
    if (allowed(std::string(name), kTopic)) granted.insert(std::string(name));
  }
  EXPECT_EQ(granted.size(), 21u);
  for (auto name : {"complete_app_link_request", "request_app_link", "query_app_link_request"}) {
    EXPECT_FALSE(granted.contains(name)) << name;
  }
}

TEST(Grants, PluginCommandCountsPerPlugin) {
  std::map<std::string, int> counts;
  for (const auto& grant : grants()) {
    if (!grant.command.starts_with("plugin:")) continue;
    counts[grant.command.substr(7, grant.command.find('|') - 7)]++;
  }
  const std::map<std::string, int> expected = {
      {"app", 8},  {"clipboard-manager", 3}, {"dialog", 2},    {"event", 4},    {"fs", 4},
      {"image", 5}, {"menu", 22},            {"notification", 16}, {"opener", 3}, {"path", 8},
      {"resources", 1}, {"tray", 12},        {"updater", 4},   {"webview", 4},  {"window", 32}};
  EXPECT_EQ(counts, expected);
}

TEST(Grants, OnlyTheKnownWindowsAppear) {
  const std::set<std::string> known = {"main", "topic-*", "app-webview-*", "inapp-browser", "inapp-viewer"};
  for (const auto& grant : grants()) {
    for (const auto& entry : grant.allow) {
      for (const auto& window : entry.windows) EXPECT_TRUE(known.contains(window)) << grant.command << " " << window;
      if (entry.context == GrantEntry::Context::Remote) {
        EXPECT_TRUE(entry.url_pattern == "http://*" || entry.url_pattern == "https://*") << entry.url_pattern;
      }
    }
  }
}

}  // namespace
}  // namespace quillmar::config
