#include "gtk/command_bridge.hpp"

#include <atomic>

#include "core/bridge_scripts.hpp"
#include "core/byte_splice.hpp"
#include "core/command_authority.hpp"
#include "core/url_pattern.hpp"

namespace webhost::gtk {
namespace {

// Answers one page call. Any thread may answer; the answer is handed to WebKit on the main
// thread, and dropped when the calling view has gone.
class ScriptReply : public Reply, public std::enable_shared_from_this<ScriptReply> {
 public:
  ScriptReply(GtkApp& app, std::uint64_t window_id, WebKitScriptMessageReply* reply)
      : app_(app), window_id_(window_id), reply_(webkit_script_message_reply_ref(reply)) {}
  ~ScriptReply() override {
    // The last owner may be a worker thread; the reference goes back on the main thread.
    app_.main_queue().post([reply = reply_] { webkit_script_message_reply_unref(reply); });
  }

  void resolve_json(std::string json) override { answer(core::kResolvedTag + std::move(json)); }
  void reject_json(std::string json) override { answer(core::kRejectedTag + std::move(json)); }
  void resolve_bytes(std::vector<std::uint8_t> bytes) override {
    if (answered_.exchange(true)) return;
    app_.main_queue().post([self = shared_from_this(), bytes = std::move(bytes)] {
      gchar* b64 = g_base64_encode(bytes.data(), bytes.size());
      std::string text = std::string(1, core::kBytesTag) + b64;
      g_free(b64);
      self->send(text);
    });
  }

 private:
  void answer(std::string text) {
    if (answered_.exchange(true)) return;
    app_.main_queue().post([self = shared_from_this(), text = std::move(text)] { self->send(text); });
  }
  void send(const std::string& text) {
    if (!app_.window_by_id(window_id_)) return;  // the page is gone; nobody waits for this answer
    JSCValue* value = jsc_value_new_string(app_.reply_context(), text.c_str());
    webkit_script_message_reply_return_value(reply_, value);
    g_object_unref(value);
  }

  GtkApp& app_;
  std::uint64_t window_id_;
  WebKitScriptMessageReply* reply_;
  std::atomic<bool> answered_{false};
};

std::optional<std::string> string_member(JSCValue* object, const char* name) {
  JSCValue* v = jsc_value_object_get_property(object, name);
  std::optional<std::string> out;
  if (v && jsc_value_is_string(v)) {
    // Read with its length: a C string would end at an embedded NUL and hand on a shorter text.
    GBytes* bytes = jsc_value_to_string_as_bytes(v);
    gsize size = 0;
    const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
    out = std::string(data ? data : "", size);
    g_bytes_unref(bytes);
  }
  if (v) g_object_unref(v);
  return out;
}

std::vector<std::uint8_t> base64_bytes(const std::string& text) {
  gsize size = 0;
  guchar* data = g_base64_decode(text.c_str(), &size);
  std::vector<std::uint8_t> bytes(data, data + size);
  g_free(data);
  return bytes;
}

std::vector<std::string> string_array_member(JSCValue* object, const char* name) {
  std::vector<std::string> out;
  JSCValue* array = jsc_value_object_get_property(object, name);
  if (array && jsc_value_is_array(array)) {
    JSCValue* length = jsc_value_object_get_property(array, "length");
    auto n = static_cast<guint>(jsc_value_to_int32(length));
    g_object_unref(length);
    for (guint i = 0; i < n; ++i) {
      JSCValue* item = jsc_value_object_get_property_at_index(array, i);
      if (jsc_value_is_string(item)) {
        char* s = jsc_value_to_string(item);
        out.emplace_back(s);
        g_free(s);
      }
      g_object_unref(item);
    }
  }
  if (array) g_object_unref(array);
  return out;
}

std::variant<std::string, std::vector<std::uint8_t>> payload_of(JSCValue* message) {
  if (auto b64 = string_member(message, "bytes64")) return base64_bytes(*b64);
  std::string json = string_member(message, "json").value_or("{}");
  auto marker = string_member(message, "marker");
  if (!marker) return json;
  std::vector<std::vector<std::uint8_t>> blobs;
  for (const auto& b64 : string_array_member(message, "blobs")) blobs.push_back(base64_bytes(b64));
  // A marker the page bridge never makes leaves the text as sent.
  return core::splice_byte_arrays(json, *marker, blobs).value_or(std::move(json));
}

// The origin the isolated script saw, accepted only while the view still shows a page of
// that origin; anything else counts as the opaque origin, which no grant matches.
std::string checked_origin(WebKitWebView* view, const std::optional<std::string>& reported) {
  const char* uri = webkit_web_view_get_uri(view);
  if (!reported || !uri) return "null";
  auto shown = core::origin_of(uri);
  auto claimed = core::origin_of(*reported);
  if (!shown || !claimed || *shown != *claimed) return "null";
  return *claimed;
}

gboolean on_message(WebKitUserContentManager* content, JSCValue* message, WebKitScriptMessageReply* reply,
                    gpointer user_data) {
  auto* app = static_cast<GtkApp*>(user_data);
  try {
    WebWindow* window = app->window_of(content);
    if (!window || !jsc_value_is_object(message)) return FALSE;
    auto command = string_member(message, "cmd");
    if (!command) return FALSE;
    Invocation call;
    call.command = *command;
    call.payload = payload_of(message);
    call.window_label = window->label;
    call.origin = checked_origin(window->view, string_member(message, "origin"));
    call.reply = std::make_shared<ScriptReply>(*app, window->id, reply);
    app->dispatch(call);
    return TRUE;
  } catch (...) {
    JSCValue* value = jsc_value_new_string(jsc_value_get_context(message), "E\"IPC failure\"");
    webkit_script_message_reply_return_value(reply, value);
    g_object_unref(value);
    return TRUE;
  }
}

}  // namespace

void connect_command_bridge(GtkApp& app, WebWindow& window) {
  std::string signal = std::string("script-message-with-reply-received::") + core::kBridgeHandler;
  g_signal_connect(window.content, signal.c_str(), G_CALLBACK(on_message), &app);
  // Only the isolated world has the handler: page script and frames never see it.
  webkit_user_content_manager_register_script_message_handler_with_reply(window.content, core::kBridgeHandler,
                                                                         core::kBridgeWorld);
}

}  // namespace webhost::gtk
