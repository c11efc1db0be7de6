// "opener": URLs and files with the default program, within the configured scopes, and the
// page script that hands outside links to it.
#include <gio/gio.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "common/call.hpp"
#include "common/user_scopes.hpp"
#include "core/url/url.hpp"
#include "webhost/app.hpp"
#include "webhost/plugins/opener.hpp"
#include "webhost/plugins/plugins.hpp"

namespace webhost::plugins {
namespace {

// Links that would leave the page (target _blank, Ctrl or Shift click) go to the opener, which
// checks its scope; the page's own handlers may still cancel the click first.
constexpr const char* kLinkScript = R"JS((() => {
  const schemes = new Set(['http:', 'https:', 'mailto:', 'tel:']);
  document.addEventListener('click', (event) => {
    if (event.defaultPrevented || event.button !== 0) return;
    const path = typeof event.composedPath === 'function' ? event.composedPath() : [event.target];
    const link = path.find((node) => node instanceof HTMLAnchorElement && node.href);
    if (!link) return;
    const leaves = link.target === '_blank' || event.ctrlKey || event.shiftKey || event.metaKey;
    if (!leaves) return;
    let url;
    try { url = new URL(link.href, document.baseURI); } catch { return; }
    if (!schemes.has(url.protocol)) return;
    const bridge = window.__POLLUX_BRIDGE__;
    if (!bridge) return;
    event.preventDefault();
    bridge.invoke('plugin:opener|open_url', { url: url.href, with: null }).catch(() => {});
  });
})();)JS";

// A program named in `with` ends the call with an error instead of being ignored, so the page is
// not told of success for something it did not ask for.
Result<void> no_named_program(const pollux::core::CallArgs& args) {
  auto with = args.optional_text("with");
  if (!with) return fail(with.error());
  if (with.value()) return fail("opening with a named program is not supported: " + *with.value());
  return {};
}

// The scope is asked after the arguments have been read and before anything is launched; the
// opener functions check no scope themselves, so this order is what keeps the configured limits.
Result<void> open_url(const App& app, const pollux::core::CallArgs& args) {
  auto url = args.text("url");
  if (!url) return fail(url.error());
  if (auto checked = no_named_program(args); !checked) return checked;
  if (!url_scope_of(app).allows(url.value())) return fail("Not allowed to open url " + url.value());
  // The program gets the address exactly as the scope saw it.
  return open_url_with_default(pollux::url::parse(url.value())->href());
}

Result<void> open_path(const App& app, const pollux::core::CallArgs& args) {
  auto path = args.text("path");
  if (!path) return fail(path.error());
  if (auto checked = no_named_program(args); !checked) return checked;
  if (!fs_scope_of(app).allows(path.value())) return fail("Not allowed to open path " + path.value());
  return open_path_with_default(path.value());
}

// All or nothing: the first bad item ends the call, so a list with one refused path shows none of
// the others. An empty list is an error too.
Result<std::vector<std::string>> reveal_paths(const App& app, const pollux::core::CallArgs& args) {
  auto value = args.any_json("paths");
  if (!value) return fail(value.error());
  if (!value->is_array() || value->empty())
    return fail("invalid argument `paths` for command plugin:opener|reveal_item_in_dir: expected a list of paths");
  auto scope = fs_scope_of(app);
  std::vector<std::string> paths;
  for (const auto& item : *value) {
    if (!item.is_string()) return fail("invalid argument `paths`: expected strings");
    std::string path = item.get<std::string>();
    // Scope comes before existence, so a path outside it gets the same answer whether or not it is
    // there.
    if (!scope.allows(path)) return fail("Not allowed to reveal path " + path);
    if (!std::filesystem::exists(path)) return fail("path does not exist: " + path);
    paths.push_back(path);
  }
  return paths;
}

// What a reveal needs after handle() has returned. The shared reply keeps the page's call
// answerable until the D-Bus answer arrives.
struct RevealCall {
  std::vector<std::string> paths;
  std::shared_ptr<Reply> reply;
};

// Without a file manager that can select items, the containing folder is opened instead.
void open_parent_folders(const RevealCall& call) {
  // Starts as success and keeps the last result. "/home/u/a.txt" opens "/home/u"; two files in one
  // folder launch it twice. The first failure stops the loop and becomes the answer, while folders
  // opened before it stay open.
  Result<void> opened;
  for (const auto& path : call.paths) {
    opened = open_path_with_default(std::filesystem::path(path).parent_path().string());
    if (!opened) break;
  }
  answer(*call.reply, opened);
}

void on_show_items_done(GObject* source, GAsyncResult* result, gpointer data) {
  // Takes back the ownership that reveal() released, so the call is freed on each way out.
  std::unique_ptr<RevealCall> call(static_cast<RevealCall*>(data));
  // A C++ exception must not unwind through GLib's C frames, so the work runs inside contained().
  contained(call->reply.get(), [&] {
    GError* error = nullptr;
    // Null means the call failed, for instance by timeout or because no file manager offers the
    // service. The error text is dropped, since the fallback gives its own answer.
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
    if (reply) {
      g_variant_unref(reply);
      pollux::core::resolve_null(*call->reply);
      return;
    }
    g_clear_error(&error);
    open_parent_folders(*call);
  });
}

// Asks the file manager over the session bus to select the items and returns without waiting for
// it. The reply is given later by on_show_items_done, or here by way of the parent folders when
// there is no bus.
void reveal(std::unique_ptr<RevealCall> call) {
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (!bus) {
    open_parent_folders(*call);
    return;
  }
  GVariantBuilder uris;
  g_variant_builder_init(&uris, G_VARIANT_TYPE("as"));
  for (const auto& path : call->paths) {
    char* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    // g_filename_to_uri gives null for a path that is not absolute; such a path is left out, and
    // g_free accepts the null.
    if (uri) g_variant_builder_add(&uris, "s", uri);
    g_free(uri);
  }
  // Building the tuple consumes the builder, so it needs no clearing. release() passes the call to
  // the callback, which GIO runs once, on failure as well; the wait is limited to 5000 ms. The
  // pending call holds its own reference to the bus, so ours can be dropped right after.
  g_dbus_connection_call(bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                         "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(ass)", &uris, ""), nullptr,
                         G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, on_show_items_done, call.release());
  g_object_unref(bus);
}

// A known command returns true even when it fails, because the failure has gone out through the
// reply. False leaves the reply untouched and means the command is not one of these.
class OpenerPlugin : public Plugin {
 public:
  std::string name() const override { return "opener"; }
  std::vector<std::string> page_scripts() const override { return {kLinkScript}; }

  bool handle(App& app, const std::string& command, Invocation& call) override {
    auto args = args_of(call);
    if (command == "open_url") {
      answer(*call.reply, open_url(app, args));
    } else if (command == "open_path") {
      answer(*call.reply, open_path(app, args));
    } else if (command == "reveal_item_in_dir") {
      auto paths = reveal_paths(app, args);
      if (!paths) answer(*call.reply, Result<void>(fail(paths.error())));
      else reveal(std::make_unique<RevealCall>(RevealCall{std::move(paths).value(), call.reply}));
    } else {
      return false;
    }
    return true;
  }
};

}  // namespace

std::unique_ptr<Plugin> make_opener_plugin() { return std::make_unique<OpenerPlugin>(); }

}  // namespace webhost::plugins
