// "path": path texts and the user's and the application's folders.
#include <glib.h>

#include <filesystem>

#include "common/call.hpp"
#include "path/path_text.hpp"
#include "webhost/plugins/plugins.hpp"

namespace webhost::plugins {
namespace {

using pollux::core::CallArgs;

// The folders a page may ask for, by number.
enum class BaseDirectory {
  // The numbers are what pages send, so the order is part of the interface: Audio is 1, AppConfig
  // 13, Template 23. A name put in the middle would shift those after it.
  Audio = 1, Cache, Config, Data, LocalData, Document, Download, Picture, Public, Video, Resource, Temp,
  AppConfig, AppData, AppLocalData, AppCache, AppLog, Desktop, Executable, Font, Home, Runtime, Template,
};

// GLib gives null for a user folder that is not configured, and a std::string must not be built
// from null. The text is copied because GLib owns it.
Result<std::string> special(GUserDirectory which) {
  const char* dir = g_get_user_special_dir(which);
  if (!dir) return fail(std::string("the folder is not set up for this user"));
  return std::string(dir);
}

// Gives the folder's path as text and does not create it. Numbers such as 0 or 24 match no case
// and reach the error after the switch.
Result<std::string> base_directory(const App& app, std::uint64_t number) {
  const std::string id = app.config().identity.identifier;
  auto under = [](const char* base, const std::string& name) { return (std::filesystem::path(base) / name).string(); };
  switch (static_cast<BaseDirectory>(number)) {
    case BaseDirectory::Audio: return special(G_USER_DIRECTORY_MUSIC);
    case BaseDirectory::Cache: return std::string(g_get_user_cache_dir());
    case BaseDirectory::Config: return std::string(g_get_user_config_dir());
    // Data and LocalData share a folder here, as do their App forms below, since GLib has one user
    // data folder.
    case BaseDirectory::Data:
    case BaseDirectory::LocalData: return std::string(g_get_user_data_dir());
    case BaseDirectory::Document: return special(G_USER_DIRECTORY_DOCUMENTS);
    case BaseDirectory::Download: return special(G_USER_DIRECTORY_DOWNLOAD);
    case BaseDirectory::Picture: return special(G_USER_DIRECTORY_PICTURES);
    case BaseDirectory::Public: return special(G_USER_DIRECTORY_PUBLIC_SHARE);
    case BaseDirectory::Video: return special(G_USER_DIRECTORY_VIDEOS);
    case BaseDirectory::Resource: return app.resource_dir().string();
    case BaseDirectory::Temp: return std::filesystem::temp_directory_path().string();
    case BaseDirectory::AppConfig: return under(g_get_user_config_dir(), id);
    case BaseDirectory::AppData:
    case BaseDirectory::AppLocalData: return under(g_get_user_data_dir(), id);
    case BaseDirectory::AppCache: return under(g_get_user_cache_dir(), id);
    // With the identifier "com.example.app" and the data folder "/home/u/.local/share", this gives
    // "/home/u/.local/share/com.example.app/logs".
    case BaseDirectory::AppLog: return under(g_get_user_data_dir(), id + "/logs");
    case BaseDirectory::Desktop: return special(G_USER_DIRECTORY_DESKTOP);
    case BaseDirectory::Executable: return under(g_get_home_dir(), ".local/bin");
    case BaseDirectory::Font: return under(g_get_user_data_dir(), "fonts");
    case BaseDirectory::Home: return std::string(g_get_home_dir());
    case BaseDirectory::Runtime: return std::string(g_get_user_runtime_dir());
    case BaseDirectory::Template: return special(G_USER_DIRECTORY_TEMPLATES);
  }
  return fail("unknown base directory " + std::to_string(number));
}

// Collecting stops at the first item that is not text, and the size comparison then reports it:
// ["a", 1, "b"] yields one path of three and fails. An empty list passes, and its meaning is left
// to the caller.
Result<std::vector<std::string>> paths_arg(const CallArgs& args) {
  auto value = args.any_json("paths");
  if (!value) return fail(value.error());
  std::vector<std::string> paths;
  if (value->is_array()) {
    for (const auto& p : *value) {
      if (!p.is_string()) break;
      paths.push_back(p.get<std::string>());
    }
  }
  if (!value->is_array() || paths.size() != value->size())
    return fail("invalid argument `paths` for command " + std::string(args.command()) + ": expected a list of texts");
  return paths;
}

Result<std::string> resolve_directory(const App& app, const CallArgs& args) {
  auto number = args.optional_u64("directory");
  if (!number) return fail(number.error());
  // The reader accepts a missing number, but this command cannot do without one, so the error is
  // made here.
  if (!number.value()) return fail("invalid argument `directory` for command " + std::string(args.command()));
  auto base = base_directory(app, *number.value());
  if (!base) return base;
  auto path = args.optional_text("path");
  if (!path) return fail(path.error());
  // The base is where the text starts: from "/home/u", "docs/../x" gives "/home/u/x", while an
  // absolute `path` takes the base's place. Without `path` the base is returned as it is, not
  // normalized.
  return path.value() ? resolve_paths(base.value(), {*path.value()}) : base.value();
}

Result<std::string> resolve(const CallArgs& args) {
  auto paths = paths_arg(args);
  if (!paths) return fail(paths.error());
  // Relative parts start at the process's current folder, so the result can change with it; an
  // empty list gives that folder.
  return resolve_paths(std::filesystem::current_path().string(), paths.value());
}

// Differs from resolve on absolute parts: ["/a", "/b"] joins to "/a/b" but resolves to "/b".
Result<std::string> join(const CallArgs& args) {
  auto paths = paths_arg(args);
  if (!paths) return fail(paths.error());
  return join_paths(paths.value());
}

// Commands of one path argument.
template <class F>
auto on_path(const CallArgs& args, F f) -> decltype(f(std::string())) {
  // The return type is that of `f`, and a missing argument has to fit in it as well, so `f` must
  // return a Result. That is why normalize and is_absolute are wrapped in lambdas below: the plain
  // functions return a bare text and a bare bool.
  auto path = args.text("path");
  if (!path) return fail(path.error());
  return f(path.value());
}

// Known commands are answered before handle() returns, failures included; the folder lookups need
// the app, the others work from the arguments.
class PathPlugin : public Plugin {
 public:
  std::string name() const override { return "path"; }

  bool handle(App& app, const std::string& command, Invocation& call) override {
    auto args = args_of(call);
    if (command == "resolve_directory") answer(*call.reply, resolve_directory(app, args));
    else if (command == "resolve") answer(*call.reply, resolve(args));
    else if (command == "join") answer(*call.reply, join(args));
    else if (command == "normalize") answer(*call.reply, on_path(args, [](const std::string& p) -> Result<std::string> { return normalize_path(p); }));
    else if (command == "dirname") answer(*call.reply, on_path(args, path_dirname));
    else if (command == "extname") answer(*call.reply, on_path(args, path_extname));
    else if (command == "is_absolute") answer(*call.reply, on_path(args, [](const std::string& p) -> Result<bool> { return path_is_absolute(p); }));
    else if (command == "basename") {
      // Read before `path`, so when both arguments are bad the page hears about `ext`.
      auto ext = args.optional_text("ext");
      if (!ext) answer(*call.reply, Result<void>(fail(ext.error())));
      else answer(*call.reply, on_path(args, [&](const std::string& p) { return path_basename(p, ext.value().value_or("")); }));
    } else {
      return false;
    }
    return true;
  }
};

}  // namespace

std::unique_ptr<Plugin> make_path_plugin() { return std::make_unique<PathPlugin>(); }

}  // namespace webhost::plugins
