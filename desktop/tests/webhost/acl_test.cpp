// The command authority over a grants table of the same shape as an application's:
// local main+topic pages, one main-only command, remote default-port app pages.
#include <gtest/gtest.h>

#include "core/command_authority.hpp"
#include "core/glob.hpp"
#include "core/url_pattern.hpp"

namespace webhost::core {
namespace {

GrantEntry local(std::vector<std::string> windows) { return {GrantEntry::Context::Local, "", std::move(windows)}; }
GrantEntry remote(std::string pattern, std::vector<std::string> windows) {
  return {GrantEntry::Context::Remote, std::move(pattern), std::move(windows)};
}

std::vector<CommandGrant> test_grants() {
  const std::vector<std::string> main_topic{"main", "topic-*"};
  std::vector<CommandGrant> g;
  for (const char* c : {"local_read", "app_info", "prepare_ops_support_localhost_proxy",
                        "release_ops_support_localhost_proxy", "plugin:window|minimize", "plugin:window|toggle_maximize",
                        "plugin:window|start_dragging", "plugin:window|close", "plugin:clipboard-manager|read_text",
                        "plugin:clipboard-manager|read_image"}) {
    g.push_back({c, {local(main_topic)}, {}});
  }
  g.push_back({"complete_app_link_request", {local({"main"})}, {}});
  for (const char* c : {"request_app_link", "query_app_link_request"}) {
    g.push_back({c, {remote("http://*", {"app-webview-*"}), remote("https://*", {"app-webview-*"})}, {}});
  }
  g.push_back({"plugin:notification|is_permission_granted",
               {local(main_topic), remote("http://*", {"inapp-browser", "inapp-viewer"}),
                remote("https://*", {"inapp-browser", "inapp-viewer"})},
               {}});
  // A deny entry wins over a matching allow entry.
  g.push_back({"local_mkdir", {local(main_topic)}, {local({"topic-blocked"})}});
  return g;
}

struct Case {
  const char* command;
  const char* label;
  const char* origin;
  bool allowed;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.command << " " << c.label << " " << c.origin; }

class AclTable : public ::testing::TestWithParam<Case> {};

TEST_P(AclTable, DecidesAndNamesTheCommand) {
  static const auto grants = test_grants();
  auto authority = CommandAuthority::build(grants);
  ASSERT_TRUE(authority.ok()) << authority.error();
  const Case& c = GetParam();
  auto r = authority->check(c.command, c.label, c.origin);
  EXPECT_EQ(r.ok(), c.allowed) << c.command << " from " << c.label << " at " << c.origin;
  if (!c.allowed) {
    EXPECT_EQ(r.error(), "Command " + std::string(c.command) + " not allowed by ACL");
  }
}

constexpr const char* kLocal = "pollux://localhost";

INSTANTIATE_TEST_SUITE_P(
    Edges, AclTable,
    ::testing::Values(
        Case{"local_read", "topic-42", kLocal, true},
        Case{"local_read", "main", kLocal, true},
        Case{"local_read", "app-webview-notes", "https://apps.example", false},
        Case{"local_read", "app-webview-notes", kLocal, false},
        Case{"local_read", "inapp-browser", "https://example.com", false},
        Case{"local_read", "main", "http://127.0.0.1:8080", false},  // a remote frame in main
        Case{"local_read", "main", "null", false},                   // sandboxed frame
        Case{"local_read", "main", "pollux://localhost.evil", false},
        Case{"local_read", "main", "pollux://canvas-runner", false},  // runner hosts have no grants
        Case{"request_app_link", "app-webview-notes", "pollux://runner", false},
        Case{"local_read", "Main", kLocal, false},                   // labels are case-sensitive
        Case{"local_read", "", kLocal, false},                       // not a web-view window
        Case{"complete_app_link_request", "main", kLocal, true},
        Case{"complete_app_link_request", "topic-x", kLocal, false},
        Case{"request_app_link", "main", kLocal, false},
        Case{"request_app_link", "app-webview-notes", "https://apps.example", true},
        Case{"request_app_link", "app-webview-notes", "https://apps.example:443", true},
        Case{"request_app_link", "app-webview-notes", "http://192.168.1.5", true},
        Case{"request_app_link", "app-webview-notes", "http://192.168.1.5:80", true},
        Case{"request_app_link", "app-webview-notes", "http://192.168.1.5:8080", false},
        Case{"request_app_link", "app-webview-notes", "https://apps.example:8443", false},
        Case{"request_app_link", "app-webview-notes", "http://apps.example:443", false},
        Case{"request_app_link", "app-webview-notes", "ftp://apps.example", false},
        Case{"request_app_link", "app-webview-notes", "null", false},
        Case{"query_app_link_request", "app-webview-x", "HTTPS://Apps.Example", true},
        Case{"query_app_link_request", "inapp-browser", "https://apps.example", false},
        Case{"prepare_ops_support_localhost_proxy", "main", kLocal, true},
        Case{"release_ops_support_localhost_proxy", "topic-1", kLocal, true},
        Case{"plugin:window|minimize", "main", kLocal, true},
        Case{"plugin:window|toggle_maximize", "main", kLocal, true},
        Case{"plugin:window|start_dragging", "topic-9", kLocal, true},
        Case{"plugin:window|close", "main", kLocal, true},
        Case{"plugin:window|set_focus", "main", kLocal, false},
        Case{"plugin:window|maximize", "main", kLocal, false},
        Case{"plugin:window|hide", "main", kLocal, false},
        Case{"plugin:clipboard-manager|read_image", "main", kLocal, true},
        Case{"plugin:clipboard-manager|read_text", "main", kLocal, true},
        Case{"plugin:clipboard-manager|write_text", "main", kLocal, false},
        Case{"plugin:notification|is_permission_granted", "inapp-viewer", "http://novnc.example", true},
        Case{"plugin:notification|is_permission_granted", "inapp-viewer", "http://novnc.example:6080", false},
        Case{"plugin:notification|is_permission_granted", "inapp-browser", kLocal, false},
        Case{"no_such_command", "main", kLocal, false},
        Case{"local_mkdir", "topic-1", kLocal, true},
        Case{"local_mkdir", "topic-blocked", kLocal, false},
        Case{"app_info ", "main", kLocal, false},
        Case{"APP_INFO", "main", kLocal, false},
        Case{"app_info", "sidebar", kLocal, false}));

TEST(Acl, BadUrlPatternFailsToBuild) {
  std::vector<CommandGrant> g{{"x", {{GrantEntry::Context::Remote, "not a pattern", {"main"}}}, {}}};
  EXPECT_FALSE(CommandAuthority::build(g).ok());
}

struct GlobCase {
  const char* pattern;
  const char* text;
  bool match;
};
void PrintTo(const GlobCase& c, std::ostream* os) { *os << c.pattern << " " << c.text; }
class Globs : public ::testing::TestWithParam<GlobCase> {};
TEST_P(Globs, Match) { EXPECT_EQ(glob_match(GetParam().pattern, GetParam().text), GetParam().match); }
INSTANTIATE_TEST_SUITE_P(Labels, Globs,
                         ::testing::Values(GlobCase{"main", "main", true}, GlobCase{"main", "main2", false},
                                           GlobCase{"topic-*", "topic-", true}, GlobCase{"topic-*", "topic-1", true},
                                           GlobCase{"topic-*", "xtopic-1", false}, GlobCase{"*", "", true},
                                           GlobCase{"a*b*c", "aXbYbZc", true}, GlobCase{"a*b*c", "aXbY", false}));

TEST(PageUrl, NormalisesDefaultPortsAndCase) {
  auto u = parse_page_url("HTTPS://Host.Example:0443/a?b#c");
  ASSERT_TRUE(u);
  EXPECT_EQ(u->scheme, "https");
  EXPECT_EQ(u->host, "host.example");
  EXPECT_EQ(u->port, "");
  EXPECT_EQ(origin_of("http://[::1]:8080/x").value_or(""), "http://[::1]:8080");
  EXPECT_EQ(origin_of("pollux://localhost/index.html").value_or(""), "pollux://localhost");
  EXPECT_FALSE(parse_page_url("null"));
  EXPECT_FALSE(parse_page_url("http://h:99999/"));
  EXPECT_FALSE(parse_page_url("http://h:8o/"));
}

}  // namespace
}  // namespace webhost::core
