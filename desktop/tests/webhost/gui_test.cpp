// The framework in a real GTK/WebKit loop under Xvfb: pages of the app's own origin call
// commands through the bridge, a remote iframe inside a window with grants reaches nothing,
// and a remote top page in a window with local grants is refused by the command authority.
#include <brotli/encode.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <future>
#include <set>
#include <thread>

#include "isolated_home.hpp"
#include "loopback_server.hpp"
#include "webhost/builder.hpp"
#include "webhost/plugins/plugins.hpp"

namespace webhost {
namespace {

using nlohmann::json;

std::vector<std::uint8_t> compress(std::string_view text) {
  std::vector<std::uint8_t> out(BrotliEncoderMaxCompressedSize(text.size()) + 16);
  size_t size = out.size();
  BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, text.size(),
                        reinterpret_cast<const std::uint8_t*>(text.data()), &size, out.data());
  out.resize(size);
  return out;
}

// An asset table made at run time (the pages need the loopback server's port).
struct TestAssets {
  std::vector<std::uint8_t> blob;
  // The entries refer to these strings, and a deque does not move them when more are added.
  std::deque<std::string> strings;
  std::vector<AssetEntry> entries;

  void add(std::string path, std::string mime, std::string_view content) {
    auto packed = compress(content);
    // The stream's offset is the blob's size at this point, so the insert has to come after the
    // entry is made.
    entries.push_back({strings.emplace_back(std::move(path)), blob.size(), packed.size(),
                       strings.emplace_back(std::move(mime))});
    blob.insert(blob.end(), packed.begin(), packed.end());
  }
  // The table refers to this object's storage. Take it after the last `add`, and keep the object
  // until the app has stopped.
  AssetTable table() const { return {blob, entries, {}, {}}; }
};

// The pages post to another origin, and 'no-cors' lets the request go out without that server
// having to allow it; the answer is not read. `settle` turns a rejection into an ordinary {err:
// ...} value, so one refused call does not end a Promise.all and the refusal itself can be
// reported.
std::string reporter(const std::string& url) {
  return "function report(name, value) { fetch('" + url +
         "', {method: 'POST', mode: 'no-cors', body: JSON.stringify({name: name, value: value})}); }\n"
         "function settle(p) { return p.then(function (v) { return {ok: v}; }, function (e) { return {err: e}; }); }\n";
}

// Each probe sends one report under its own name. In the image chain the pixels and the size are
// read before the resource is closed, and the size is then asked for again to show that the id has
// stopped working. Both event probes wait for `listen` to finish before asking the host to emit,
// as an event sent earlier would have no listener.
constexpr const char* kMainScript = R"JS(
var b = window.__POLLUX_BRIDGE__;
report('label', b.metadata.windowLabel);
report('page_script', window.__PROBE__);
settle(b.invoke('plugin:probe|ping')).then(function (r) { report('plugin', r); });
b.invoke('plugin:image|new', {rgba: new Uint8Array([1, 2, 3, 4, 5, 6, 7, 8]), width: 2, height: 1}).then(function (rid) {
  return Promise.all([b.invoke('plugin:image|rgba', {rid: rid}), b.invoke('plugin:image|size', {rid: rid})])
    .then(function (r) {
      return b.invoke('plugin:resources|close', {rid: rid})
        .then(function () { return settle(b.invoke('plugin:image|size', {rid: rid})); })
        .then(function (after) { report('image', {rgba: Array.from(new Uint8Array(r[0])), size: r[1], after: after}); });
    });
});
var png = atob('iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==');
var pngBytes = new Uint8Array(png.length);
for (var i = 0; i < png.length; i++) pngBytes[i] = png.charCodeAt(i);
Promise.all([settle(b.invoke('plugin:image|from_bytes', {bytes: pngBytes})
               .then(function (rid) { return b.invoke('plugin:image|size', {rid: rid}); })),
             settle(b.invoke('plugin:image|from_bytes', {bytes: new Uint8Array([1, 2, 3])})),
             settle(b.invoke('plugin:image|new', {rgba: [1, 2, 3], width: 2, height: 2}))])
  .then(function (r) { report('image_forms', r); });
Promise.all(['is_maximized', 'start_dragging', 'minimize'].map(function (c) {
  return settle(b.invoke('plugin:window|' + c));
})).then(function (r) { report('window', r); });
settle(b.invoke('echo_cmd', {x: 1, data: new Uint8Array([1, 2])})).then(function (r) { report('echo', r); });
settle(b.invoke('granted_unhandled')).then(function (r) { report('not_found', r); });
settle(b.invoke('ungranted_cmd')).then(function (r) { report('not_allowed', r); });
settle(b.invoke('plugin:app|version')).then(function (r) { report('app_version', r); });
settle(b.invoke('task_cmd', new Uint8Array([5, 6, 7]))).then(function (r) { report('task', r); });
b.invoke('bytes_cmd').then(function (r) {
  report('bytes', Object.prototype.toString.call(r) + ':' + Array.from(new Uint8Array(r)).join(','));
});
report('window_open', window.open('pollux://localhost/index.html') === null);
var order = [];
var seq = b.transformCallback(function (e) {
  order.push(e.payload.n);
  if (e.payload.last) report('fifo', order);
});
b.invoke('plugin:event|listen', {event: 'test://seq', handler: seq}).then(function () { return b.invoke('emit_sequence'); });
var cb = b.transformCallback(function (e) { report('event', e); });
b.invoke('plugin:event|listen', {event: 'test://ping', handler: cb}).then(function () {
  return b.invoke('emit_ping');
});
)JS";

// Runs inside the remote iframe: every way it might reach the host.
constexpr const char* kFrameScript = R"JS(
var seen = {};
seen.bridge = typeof window.__POLLUX_BRIDGE__;
seen.webkit = typeof window.webkit;
try { seen.top_bridge = typeof top.__POLLUX_BRIDGE__; } catch (e) { seen.top_bridge = 'blocked'; }
try { top.document.dispatchEvent(new CustomEvent('pollux:ipc-request', {detail: {id: 1, cmd: 'echo_cmd', json: '{}'}}));
      seen.top_dispatch = 'sent'; } catch (e) { seen.top_dispatch = 'blocked'; }
try { window.webkit.messageHandlers.pollux.postMessage({cmd: 'echo_cmd', origin: 'pollux://localhost', json: '{}'});
      seen.handler = 'sent'; } catch (e) { seen.handler = 'absent'; }
fetch('pollux://localhost/index.html').then(function () { seen.app_fetch = 'loaded'; },
  function () { seen.app_fetch = 'refused'; }).then(function () { report('frame', seen); });
)JS";

// This page does have the bridge and the init script's value, so the refusal it reports comes from
// the host's check and not from a missing bridge.
constexpr const char* kRemoteTopScript = R"JS(
var b = window.__POLLUX_BRIDGE__;
var init = window.__EXT_INIT__;
settle(b.invoke('echo_cmd', {})).then(function (r) { report('ext', {origin: location.origin, init: init, result: r}); });
)JS";

// A page that calls, then closes its own window before the answer comes.
constexpr const char* kClosingScript = R"JS(
var b = window.__POLLUX_BRIDGE__;
b.invoke('late_cmd');
b.invoke('plugin:window|close');
)JS";

// The plugin's name is the part before the bar: 'plugin:probe|ping' arrives here as "ping". The
// page script sets the global that the main page reports as 'page_script'.
class ProbePlugin : public Plugin {
 public:
  std::string name() const override { return "probe"; }
  std::vector<std::string> page_scripts() const override { return {"window.__PROBE__ = 'probe';"}; }
  bool handle(App&, const std::string& command, Invocation& call) override {
    // False tells the host that this plugin does not know the command and has not answered it.
    if (command != "ping") return false;
    call.reply->resolve_json("\"pong\"");
    return true;
  }
};

// "ext" is listed although it shows a remote page. Its refusal can then only come from the page's
// origin, not from a missing label.
GrantEntry local_windows() { return {GrantEntry::Context::Local, "", {"main", "ext", "closing"}}; }

AppConfig test_config(const TestAssets& assets) {
  AppConfig c;
  c.identity = {"Webhost Test", "9.9.9", "org.example.webhost.test"};
  c.windows.push_back({.label = "main", .url = "index.html", .title = "webhost test", .width = 640, .height = 480});
  // The main page frames and posts to the loopback server over http, so both frame-src and
  // connect-src have to allow it.
  c.csp = "default-src 'self'; frame-src 'self' http: https:; connect-src 'self' http: https:";
  // "granted_unhandled" is granted but has no handler, while "ungranted_cmd" is left out on
  // purpose. The two must fail with different messages.
  for (const char* cmd : {"echo_cmd", "granted_unhandled", "task_cmd", "bytes_cmd", "emit_ping", "plugin:app|version",
                          "plugin:event|listen", "plugin:probe|ping", "late_cmd", "plugin:window|close", "plugin:window|is_maximized",
                          "plugin:window|start_dragging", "plugin:window|minimize", "plugin:image|new",
                          "plugin:image|rgba", "plugin:image|size", "plugin:image|from_bytes", "plugin:resources|close", "emit_sequence"}) {
    c.grants.push_back({cmd, {local_windows()}, {}});
  }
  c.assets = assets.table();
  return c;
}

// The mutex guards all the fields, which are written from the report callback, the command handler
// and a worker task.
struct Observed {
  std::mutex mutex;
  std::map<std::string, json> reports;
  std::vector<std::string> handled;  // "<command> <label> <origin>"
  bool late_answered_after_close = false;
};

TEST(WebhostGui, BridgeAuthorityAndEventsInARealWebView) {
  IsolatedHome home("webhost-gui");
  // Without a display the test is skipped rather than failed.
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs the Xvfb display of the test command";
  testing::LoopbackServer server;
  Observed seen;
  const std::set<std::string> expected{"label", "echo", "not_found", "not_allowed", "app_version", "task", "bytes",
                                       "event", "frame", "ext", "page_script", "plugin", "window",
                                       "image", "image_forms", "window_open", "fifo"};
  // Set in `setup` and cleared once `run` returns, both under `app_mutex`, so a late report cannot
  // call into an app that has gone.
  App* running = nullptr;
  std::mutex app_mutex;
  // Called after each report and after the late answer, since either may be the last thing
  // awaited. The first lock is released before the second is taken, so the two are not held
  // together here. Holding `app_mutex` during `exit` keeps the pointer from being cleared midway.
  auto finish_when_done = [&] {
    bool done;
    {
      std::lock_guard lock(seen.mutex);
      done = seen.late_answered_after_close &&
             std::all_of(expected.begin(), expected.end(), [&](auto& n) { return seen.reports.count(n) > 0; });
    }
    std::lock_guard lock(app_mutex);
    if (done && running) running->exit(0);
  };
  server.on_report([&](const std::string& body) {
    // With exceptions turned off, bad JSON gives a discarded value. That is not an object, so the
    // next line drops it.
    json report = json::parse(body, nullptr, false);
    if (!report.is_object()) return;
    {
      std::lock_guard lock(seen.mutex);
      seen.reports[report.value("name", "")] = report["value"];
    }
    // This has to stay outside the block above: the function locks `seen.mutex` again, and a plain
    // mutex locked twice by one thread would hang.
    finish_when_done();
  });

  std::string report_url = server.url("/report");
  // The page text contains the report address, so it can be put together only after the server has
  // given its URL.
  server.page("/frame.html", "<!doctype html><script>" + reporter(report_url) + kFrameScript + "</script>");
  server.page("/remote.html", "<!doctype html><script>" + reporter(report_url) + kRemoteTopScript + "</script>");
  TestAssets assets;
  assets.add("/index.html", "text/html",
             "<!doctype html><html><body><script src=\"/main.js\"></script><iframe src=\"" + server.url("/frame.html") +
                 "\"></iframe></body></html>");
  assets.add("/main.js", "text/javascript", reporter(report_url) + kMainScript);
  assets.add("/closing.html", "text/html", "<!doctype html><script src=\"/closing.js\"></script>");
  assets.add("/closing.js", "text/javascript", kClosingScript);

  Builder builder;
  builder.plugin(std::make_unique<ProbePlugin>());
  builder.plugin(plugins::make_image_plugin());
  // Each call is recorded before it is looked at, so `handled` also holds commands that end up
  // unhandled. Returning false leads to the "not found" error that 'granted_unhandled' expects.
  builder.invoke_handler([&](App& app, Invocation& call) {
    {
      std::lock_guard lock(seen.mutex);
      seen.handled.push_back(call.command + " " + call.window_label + " " + call.origin);
    }
    if (call.command == "echo_cmd") {
      // Byte members arrive beside the text; written back, they are the arrays sent.
      json reply{{"args", json::parse(inline_byte_members(std::get<std::string>(call.payload), call.byte_members))},
                 {"label", call.window_label},
                 {"origin", call.origin}};
      call.reply->resolve_json(reply.dump());
    } else if (call.command == "bytes_cmd") {
      call.reply->resolve_bytes({0, 1, 2, 255});
    } else if (call.command == "task_cmd") {
      auto reply = call.reply;
      // The reply and the bytes are copied into the task, which then needs nothing from `call`
      // once the handler has returned.
      auto bytes = std::get<std::vector<std::uint8_t>>(call.payload);
      app.spawn_task([reply, bytes] {
        reply->resolve_json(std::to_string(bytes.size()));
        // The page expects 3, the length of [5, 6, 7], so the first answer must stand.
        reply->resolve_json("\"second answer is ignored\"");
      });
    } else if (call.command == "late_cmd") {
      // Answer once the calling window is gone: the answer must vanish quietly.
      auto reply = call.reply;
      app.spawn_task([&app, reply, &seen, &finish_when_done] {
        // Window state is asked for on the main thread, so the worker posts a question and waits
        // for the answer, again every 10 ms until the window is gone. A promise can be set only
        // once, hence a new one for each pass. Waiting on the future also keeps `open` alive while
        // the posted function uses it.
        for (;;) {
          std::promise<bool> open;
          app.run_on_main([&] { open.set_value(app.has_window("closing")); });
          if (!open.get_future().get()) break;
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        reply->resolve_json("\"too late\"");
        {
          std::lock_guard lock(seen.mutex);
          // Set after the answer was tried, and `finish_when_done` needs it, so the app cannot be
          // told to exit before the late answer has been sent.
          seen.late_answered_after_close = true;
        }
        finish_when_done();
      });
    } else if (call.command == "emit_sequence") {
      // Sent from a worker thread, the events must reach the page in the order they were sent.
      call.reply->resolve_json("null");
      app.spawn_task([&app] {
        // Numbers 0 to 199 go out, and only the event with n == 199 has `last` set, which makes
        // the page report the order it saw.
        for (int n = 0; n < 200; ++n) app.emit("test://seq", json{{"n", n}, {"last", n == 199}}.dump());
      });
    } else if (call.command == "emit_ping") {
      auto reply = call.reply;
      app.spawn_task([&app, reply] {
        app.emit("test://ping", R"({"n":1})");
        reply->resolve_json("null");
      });
    } else {
      return false;
    }
    return true;
  });
  builder.setup([&](App& app) {
    {
      // `running` must be set before any report can complete the set, or `finish_when_done` would
      // find no app to stop.
      std::lock_guard lock(app_mutex);
      running = &app;
    }
    WindowSpec ext;
    ext.label = "ext";
    ext.url = server.url("/remote.html");
    // Marks the window's page as not belonging to the app; its URL is the loopback server's.
    ext.local = false;
    ext.title = "remote";
    ext.init_scripts = {"window.__EXT_INIT__ = 42;"};
    auto created = app.create_window(ext);
    EXPECT_TRUE(created.ok());
    // The same spec is used again, so the repeated label is the only reason to fail.
    EXPECT_FALSE(app.create_window(ext).ok());  // labels are unique
    WindowSpec closing;
    closing.label = "closing";
    closing.url = "closing.html";
    EXPECT_TRUE(app.create_window(closing).ok());
  });
  // Blocks until `exit` is called; the result then holds the exit code, 0 here.
  auto result = builder.run(test_config(assets));
  {
    std::lock_guard lock(app_mutex);
    running = nullptr;
  }
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_EQ(*result, 0);

  std::lock_guard lock(seen.mutex);
  auto& r = seen.reports;
  EXPECT_EQ(r["label"], "main");
  // The two bytes were sent as a Uint8Array and come back as a plain array, in place among the
  // other arguments.
  EXPECT_EQ(r["echo"], json::parse(R"({"ok":{"args":{"x":1,"data":[1,2]},"label":"main","origin":"pollux://localhost"}})"));
  EXPECT_EQ(r["not_found"], json::parse(R"({"err":"Command granted_unhandled not found"})"));
  EXPECT_EQ(r["not_allowed"], json::parse(R"({"err":"Command ungranted_cmd not allowed by ACL"})"));
  EXPECT_EQ(r["app_version"], json::parse(R"({"ok":"9.9.9"})"));
  EXPECT_EQ(r["task"], json::parse(R"({"ok":3})"));
  EXPECT_EQ(r["bytes"], "[object ArrayBuffer]:0,1,2,255");
  EXPECT_EQ(r["event"]["event"], "test://ping");
  EXPECT_EQ(r["event"]["payload"], json::parse(R"({"n":1})"));
  // The frame sees neither the bridge nor a message handler, cannot touch its parent's document,
  // and cannot load the app's page.
  EXPECT_EQ(r["frame"], json::parse(R"({"bridge":"undefined","webkit":"undefined","top_bridge":"blocked",
                                        "top_dispatch":"blocked","handler":"absent","app_fetch":"refused"})"));
  EXPECT_EQ(r["ext"]["result"], json::parse(R"({"err":"Command echo_cmd not allowed by ACL"})"));
  EXPECT_EQ(r["ext"]["init"], 42);
  EXPECT_EQ(r["page_script"], "probe");
  EXPECT_EQ(r["plugin"], json::parse(R"({"ok":"pong"})"));
  // Eight bytes are two pixels of four bytes, which fits 2x1. After the close, id 1 no longer
  // names an image.
  EXPECT_EQ(r["image"], json::parse(R"({"rgba":[1,2,3,4,5,6,7,8],"size":{"width":2,"height":1},
                                        "after":{"err":"resource id 1 is not an image"}})"));
  // The entries follow the order of the Promise.all: a readable image, three bytes that are no
  // image, and three bytes where 2x2 pixels would need sixteen.
  EXPECT_EQ(r["image_forms"], json::parse(R"([{"ok":{"width":1,"height":1}},
                                              {"err":"Unrecognized image file format"},
                                              {"err":"RGBA data of 3 bytes does not fit 2x2"}])"));
  EXPECT_EQ(r["window_open"], true);
  json in_order = json::array();
  for (int n = 0; n < 200; ++n) in_order.push_back(n);
  EXPECT_EQ(r["fifo"], in_order);
  // In the order asked: is_maximized gives a boolean, while start_dragging and minimize give null.
  EXPECT_EQ(r["window"], json::parse(R"([{"ok":false},{"ok":null},{"ok":null}])"));
  EXPECT_TRUE(seen.late_answered_after_close);
  // Only the app's own pages ever reached the handler.
  for (const auto& h : seen.handled) {
    // Entries read "<command> <label> <origin>". Apart from the closing window's single command,
    // each must come from "main", so a call by the remote window or the frame that got past the
    // check would show up here.
    EXPECT_TRUE(h.ends_with(" main pollux://localhost") || h == "late_cmd closing pollux://localhost") << h;
  }
}

}  // namespace
}  // namespace webhost
