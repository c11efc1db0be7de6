// "dialog": the native open and save dialogs for page script.
#include <nlohmann/json.hpp>

#include "common/call.hpp"
#include "webhost/app.hpp"
#include "webhost/plugins/file_dialog.hpp"
#include "webhost/plugins/plugins.hpp"

namespace webhost::plugins {
namespace {

// A member of the wrong type counts as missing, so {"title": 5} gives an empty title and no error.
std::string text_member(const nlohmann::json& options, const char* key) {
  auto it = options.find(key);
  return it != options.end() && it->is_string() ? it->get<std::string>() : std::string{};
}

bool bool_member(const nlohmann::json& options, const char* key) {
  auto it = options.find(key);
  return it != options.end() && it->is_boolean() && it->get<bool>();
}

// Skips malformed entries instead of failing the call:
// [{"name":"Images","extensions":["png",7]},3] gives one filter "Images" with the single extension
// "png".
std::vector<FileFilter> filters_of(const nlohmann::json& options) {
  std::vector<FileFilter> filters;
  auto it = options.find("filters");
  if (it == options.end() || !it->is_array()) return filters;
  for (const auto& f : *it) {
    if (!f.is_object()) continue;
    FileFilter filter{text_member(f, "name"), {}};
    if (auto ext = f.find("extensions"); ext != f.end() && ext->is_array())
      for (const auto& e : *ext)
        if (e.is_string()) filter.extensions.push_back(e.get<std::string>());
    filters.push_back(std::move(filter));
  }
  return filters;
}

// Builds the request from loosely typed options. When `options` is not an object, the defaults
// apply: a single-file open dialog, or a save dialog, without title, path or filters.
Result<FileDialogRequest> request_of(const pollux::core::CallArgs& args, bool save) {
  auto value = args.any_json("options");
  if (!value) return fail(value.error());
  nlohmann::json options = value->is_object() ? *value : nlohmann::json::object();
  FileDialogRequest request;
  // Save is tested first, so a "directory" option has no effect on the save command.
  request.kind = save ? FileDialogRequest::Kind::Save
                      : bool_member(options, "directory") ? FileDialogRequest::Kind::OpenFolder
                                                          : FileDialogRequest::Kind::OpenFile;
  request.title = text_member(options, "title");
  request.default_path = text_member(options, "defaultPath");
  request.filters = filters_of(options);
  request.multiple = !save && bool_member(options, "multiple");
  return request;
}

class DialogPlugin : public Plugin {
 public:
  std::string name() const override { return "dialog"; }

  bool handle(App&, const std::string& command, Invocation& call) override {
    if (command != "open" && command != "save") return false;
    auto request = request_of(args_of(call), command == "save");
    if (!request) {
      answer(*call.reply, Result<void>(fail(request.error())));
      return true;
    }
    // Copied out because `request` is a local that is gone by the time the user responds; the
    // lambda likewise holds its own share of the reply.
    bool multiple = request->multiple;
    show_file_dialog(*request, [reply = call.reply, multiple](std::optional<std::vector<std::string>> paths) {
      // A cancelled dialog is an ordinary result for the page, null, and not a rejection.
      if (!paths) return reply->resolve_json("null");
      // front() relies on on_response turning an empty list into no value. The shape follows the
      // option, not the count: with `multiple`, one chosen file still gives an array.
      nlohmann::json answer = multiple ? nlohmann::json(*paths) : nlohmann::json(paths->front());
      // File names on Linux need not be UTF-8, and dump() throws on invalid bytes by default.
      // on_response would swallow that exception without a reply to reject, leaving the call
      // unanswered, so bad bytes are replaced instead.
      reply->resolve_json(answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    });
    return true;
  }
};

}  // namespace

std::unique_ptr<Plugin> make_dialog_plugin() { return std::make_unique<DialogPlugin>(); }

}  // namespace webhost::plugins
