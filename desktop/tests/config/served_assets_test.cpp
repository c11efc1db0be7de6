// The real table and policy, served by the framework's asset server as the running host does.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "config/app_config.hpp"
#include "core/asset_server.hpp"

namespace quillmar::config {
namespace {

const webhost::AppConfig& config() {
  static const auto value = generate_context(embedded_assets());
  return value;
}

// The configuration is finished while this static is being built, so it is destroyed after the
// server and its parts outlive the server.
const webhost::core::AssetServer& server() {
  static const webhost::core::AssetServer value(config().assets, config().csp, config().isolated_hosts);
  return value;
}

// Names are compared exactly, case included, and the first match wins. A missing header gives an
// empty string, just as one with an empty value does.
std::string header(const webhost::core::AssetResponse& response, std::string_view name) {
  const auto it = std::ranges::find(response.headers, name, &std::pair<std::string, std::string>::first);
  return it == response.headers.end() ? "" : it->second;
}

std::string directive(const std::string& policy, std::string_view name) {
  std::istringstream in(policy);
  for (std::string part; std::getline(in, part, ';');) {
    // If a part holds only blanks, the search finds nothing and the erase removes the whole part.
    part.erase(0, part.find_first_not_of(' '));
    // The added space keeps script-src from matching a longer name such as script-src-elem.
    if (part.starts_with(std::string(name) + " ")) return part;
  }
  return "";
}

TEST(ServedAssets, EntryPagePolicyAddsSelfAndEveryScriptHash) {
  const auto response = server().serve("pollux://localhost/index.html", "pollux://localhost");
  ASSERT_EQ(response.status, 200);
  const auto policy = header(response, "Content-Security-Policy");
  std::string expected = "script-src 'self'";
  // The hashes are appended in table order and compared as one string, so a missing, extra or
  // moved hash fails.
  for (auto hash : config().assets.script_hashes) expected += " " + std::string(hash);
  EXPECT_EQ(directive(policy, "script-src"), expected);
  for (auto name : {"default-src", "img-src", "media-src", "style-src", "font-src", "frame-src", "connect-src"}) {
    EXPECT_EQ(directive(policy, name), directive(config().csp, name)) << name;
  }
}

TEST(ServedAssets, RoutesOfTheInterfaceServeTheEntryPage) {
  // With no path, or a path that names no file, the server must fall back to the entry page; the
  // query plays no part in that.
  for (auto url : {"pollux://localhost/", "pollux://localhost", "pollux://localhost/some/route?x=1"}) {
    const auto response = server().serve(url, "pollux://localhost");
    EXPECT_EQ(response.status, 200) << url;
    EXPECT_EQ(response.served_path, "/index.html") << url;
  }
}

// The origin a file is served from: its runner host, or the app's own.
std::string origin_of(std::string_view path) {
  for (const auto& host : config().isolated_hosts) {
    // The prefixes begin with a slash, so /canvas-runner/ is not mistaken for /runner/ and the
    // order of the hosts does not matter.
    if (path.starts_with(host.asset_prefix)) return "pollux://" + host.host;
  }
  return "pollux://localhost";
}

TEST(ServedAssets, EveryFileIsServedWithItsMediaType) {
  for (const auto& entry : config().assets.entries) {
    // Runner files must be asked for at their own host, because the app's host answers their paths
    // with the entry page.
    const auto response = server().serve(origin_of(entry.path) + std::string(entry.path), "pollux://localhost");
    EXPECT_EQ(response.served_path, entry.path);
    // A prefix match leaves room for a parameter such as a charset after the type.
    EXPECT_EQ(header(response, "Content-Type").starts_with(entry.mime), true) << entry.path;
  }
}

TEST(ServedAssets, RunnerPagesCarryTheirHostPolicyAndOnlyTheirOwnHash) {
  for (const auto& host : config().isolated_hosts) {
    const auto url = "pollux://" + host.host + host.asset_prefix;
    const auto response = server().serve(url, "pollux://localhost");
    ASSERT_EQ(response.status, 200) << url;
    EXPECT_EQ(response.served_path, host.asset_prefix + "index.html");
    const auto policy = header(response, "Content-Security-Policy");
    EXPECT_EQ(directive(policy, "default-src"), "default-src 'none'") << url;
    EXPECT_EQ(directive(policy, "connect-src"), directive(host.csp, "connect-src")) << url;
    // An app script's hash in a runner policy would let that script run inline there.
    for (auto hash : config().assets.script_hashes) EXPECT_EQ(policy.find(hash), std::string::npos) << url;
    EXPECT_EQ(header(response, "Access-Control-Allow-Origin"), "") << url;
    // the app's host never serves a runner page with the app's policy
    EXPECT_EQ(server().serve("pollux://localhost" + host.asset_prefix, "pollux://localhost").served_path, "/index.html");
  }
}

}  // namespace
}  // namespace quillmar::config
