// An app window in a real WebKit view under Xvfb, opened by the main page through the real
// command table: the app page finds Quillmar, the token and the API base before its first
// script, its AppLink request reaches main and the answer comes back, and a second origin the
// window navigates to gets neither the token nor AppLink.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <brotli/encode.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <mutex>

#include "bridge/applink/broker_state.hpp"
#include "host/commands.hpp"
#include "isolated_home.hpp"
#include "loopback_server.hpp"
#include "localhost_app_proxy/ops_support_state.hpp"
#include "webhost/builder.hpp"

namespace pollux::app_window {
namespace {

using nlohmann::json;
using webhost::GrantEntry;

// Compresses one asset in a single call, with the output buffer sized from the encoder's own
// bound.
std::vector<std::uint8_t> compress(std::string_view text) {
  std::vector<std::uint8_t> out(BrotliEncoderMaxCompressedSize(text.size()) + 16);
  // size goes in as the buffer's capacity and comes back as the number of bytes written, so the
  // resize below cuts the buffer to exactly the compressed stream.
  size_t size = out.size();
  BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, text.size(),
                        reinterpret_cast<const std::uint8_t*>(text.data()), &size, out.data());
  out.resize(size);
  return out;
}

// Packs the test pages into one blob, with an entry per asset. The strings live in a deque because
// adding at its end leaves references to earlier elements valid, where a growing vector would move
// them.
struct TestAssets {
  std::vector<std::uint8_t> blob;
  std::deque<std::string> strings;
  std::vector<webhost::AssetEntry> entries;

  void add(std::string path, std::string mime, std::string_view content) {
    auto packed = compress(content);
    // The offset is read before the blob grows. If the first asset packs to 90 bytes, it gets
    // offset 0 and length 90, and the next one starts at 90.
    entries.push_back({strings.emplace_back(std::move(path)), blob.size(), packed.size(),
                       strings.emplace_back(std::move(mime))});
    blob.insert(blob.end(), packed.begin(), packed.end());
  }
};

// Builds the helpers the pages share. report posts plain text in no-cors mode, so it crosses
// origins without a preflight. settle turns a rejection into an ordinary {err: ...} value, so a
// refused call is reported like an answer instead of being lost. The url goes unescaped into a
// single-quoted literal and must contain no quote.
std::string reporter(const std::string& url) {
  return "function report(name, value) { return fetch('" + url +
         "', {method: 'POST', mode: 'no-cors', body: JSON.stringify({name: name, value: value})}); }\n"
         "function settle(p) { return p.then(function (v) { return {ok: v}; }, function (e) {"
         " return {err: e && e.message ? e.message : e}; }); }\n";
}

// The listener is registered before the window is opened, so the app page's request cannot arrive
// ahead of its handler. The completion uses the request_id from the event. The token holds a
// quote, a backslash, a newline and U+2028 to show that such characters reach the app page
// unchanged.
constexpr const char* kMainScript = R"JS(
var b = window.__POLLUX_BRIDGE__;
var onRequest = b.transformCallback(function (e) {
  report('event', e.payload);
  b.invoke('complete_app_link_request', {requestId: e.payload.request_id,
                                         result: {Ok: {echo: e.payload.action, app: e.payload.app_id}}});
});
b.invoke('plugin:event|listen', {event: 'app-link://request', handler: onRequest}).then(function () {
  return settle(b.invoke('open_app_webview', {slug: 'probe.app', url: APP_URL,
                                              token: 'tok"\\\n\u2028end', apiBase: 'http://base.example/'}));
}).then(function (r) { report('opened', r); });
)JS";

// The app page's first script: what it finds before anything of its own has run.
constexpr const char* kAppScript = R"JS(
report('first', {quillmar: typeof window.Quillmar, ready: !!(window.Quillmar && window.Quillmar.ready),
                 token: window.__QUILLMAR_APP_TOKEN__, base: window.__QUILLMAR_API_BASE__});
settle(window.Quillmar.appLinks.list()).then(function (r) {
  function next() { location.href = SECOND_URL; }
  report('applink', r).then(next, next);
});
)JS";

// typeof is sent as a string because JSON.stringify drops members whose value is undefined. The
// page calls the bridge command directly, since it expects to find no Quillmar to call through.
constexpr const char* kSecondScript = R"JS(
report('second', {quillmar: typeof window.Quillmar, token: typeof window.__QUILLMAR_APP_TOKEN__,
                  base: typeof window.__QUILLMAR_API_BASE__});
settle(window.__POLLUX_BRIDGE__.invoke('request_app_link', {requestId: 'r1', action: 'list', payload: {}}))
  .then(function (r) { report('second_applink', r); });
)JS";

webhost::AppConfig test_config(const TestAssets& assets, int port) {
  webhost::AppConfig c;
  c.identity = {"App Window Test", "1.0.0", "org.example.appwindow.test"};
  c.windows.push_back({.label = "main", .url = "index.html", .title = "main", .width = 640, .height = 480});
  // Scripts fall under default-src 'self', which blocks inline ones, so the main page loads its
  // script from the /main.js asset. connect-src admits http so that report can reach the loopback
  // server.
  c.csp = "default-src 'self'; connect-src 'self' http: https:";
  const GrantEntry main_local{GrantEntry::Context::Local, "", {"main"}};
  for (const char* cmd : {"plugin:event|listen", "open_app_webview", "complete_app_link_request"}) {
    c.grants.push_back({cmd, {main_local}, {}});
  }
  // Both loopback origins may call AppLink as far as grants go; the window's sender binding
  // must still refuse the one it was not opened with.
  const std::string p = std::to_string(port);
  for (const char* cmd : {"request_app_link", "query_app_link_request"}) {
    c.grants.push_back({cmd,
                        {{GrantEntry::Context::Remote, "http://127.0.0.1:" + p, {"app-webview-*"}},
                         {GrantEntry::Context::Remote, "http://localhost:" + p, {"app-webview-*"}}},
                        {}});
  }
  c.assets = {assets.blob, assets.entries, {}, {}};
  return c;
}

TEST(AppWindowGui, InjectedGlobalsAppLinkRoundTripAndNothingForASecondOrigin) {
  IsolatedHome home("app-window-gui");
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs the Xvfb display of the test command";
  webhost::testing::LoopbackServer server;
  const std::string report_url = server.url("/report");
  const std::string second_url = "http://localhost:" + std::to_string(server.port()) + "/second.html";
  server.page("/app.html", "<!doctype html><html><head><script>" + reporter(report_url) + "var SECOND_URL = " +
                               json(second_url).dump() + ";\n" + kAppScript + "</script></head><body></body></html>");
  server.page("/second.html",
              "<!doctype html><html><head><script>" + reporter(report_url) + kSecondScript + "</script></head></html>");
  TestAssets assets;
  assets.add("/index.html", "text/html", "<!doctype html><html><body><script src=\"/main.js\"></script></body></html>");
  assets.add("/main.js", "text/javascript",
             reporter(report_url) + "var APP_URL = " + json(server.url("/app.html")).dump() + ";\n" + kMainScript);

  std::mutex mutex;
  std::map<std::string, json> reports;
  webhost::App* running = nullptr;
  // The parse is told not to throw; bad input gives a discarded value, which is not an object and
  // is dropped. The second page's AppLink answer is the last step of the script chain, so its
  // arrival ends the run.
  server.on_report([&](const std::string& body) {
    json report = json::parse(body, nullptr, false);
    if (!report.is_object()) return;
    std::lock_guard lock(mutex);
    reports[report.value("name", "")] = report["value"];
    if (reports.count("second_applink") && running) running->exit(0);
  });

  webhost::Builder builder;
  builder.manage(std::make_shared<applink::AppLinkBrokerState>());
  builder.manage(std::make_shared<ops_proxy::OpsSupportProxyState>());
  builder.invoke_handler(host::invoke_handler());
  builder.setup([&](webhost::App& app) {
    // The mutex covers both running and reports, which the report handler shares with this test
    // body.
    std::lock_guard lock(mutex);
    running = &app;
  });
  auto result = builder.run(test_config(assets, server.port()));
  {
    // Cleared under the lock so that a report arriving after run has returned does not call exit
    // through a stale pointer.
    std::lock_guard lock(mutex);
    running = nullptr;
  }
  ASSERT_TRUE(result.ok()) << result.error();

  std::lock_guard lock(mutex);
  EXPECT_EQ(reports["opened"], json::parse(R"({"ok":null})"));
  EXPECT_EQ(reports["first"], (json{{"quillmar", "object"}, {"ready", true}, {"token", "tok\"\\\n\u2028end"},
                                    {"base", "http://base.example/"}}));
  // The window was opened with the slug probe.app; the app id arrives without the dot.
  EXPECT_EQ(reports["event"]["app_id"], "probeapp");
  EXPECT_EQ(reports["event"]["action"], "list");
  EXPECT_EQ(reports["applink"], json::parse(R"({"ok":{"app":"probeapp","echo":"list"}})"));
  EXPECT_EQ(reports["second"], json::parse(R"({"quillmar":"undefined","token":"undefined","base":"undefined"})"));
  // Refused by the window's sender binding, not by the grants, which allow both origins.
  ASSERT_TRUE(reports["second_applink"].contains("err")) << reports["second_applink"].dump();
  EXPECT_EQ(reports["second_applink"]["err"].dump().find("not allowed by ACL"), std::string::npos);
}

}  // namespace
}  // namespace pollux::app_window
