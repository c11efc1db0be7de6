#include "gtk/command_bridge.hpp"

#include <atomic>

#include "core/bridge_scripts.hpp"
#include "core/command_authority.hpp"
#include "core/url_pattern.hpp"

namespace webhost::gtk {
namespace {

// Every answer goes back through the reply's error-message form, which takes plain text.
// A JSCValue answer is not usable here: WebKit reads it as a value of its own shared
// UI-process script context (the one message values are made in), which it drops after
// ten idle seconds and makes anew on the next message. A value of any other context, our
// own or a message's context kept past that point, is then read under a foreign VM and
// corrupts the heap. The isolated bridge script takes the text from the Error's message.
void send_text(WebKitScriptMessageReply* reply, const std::string& text) {
  webkit_script_message_reply_return_error_message(reply, text.c_str());
}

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
    // Encoded on the answering thread, which is often a worker, not on the main thread.
    gchar* b64 = g_base64_encode(bytes.data(), bytes.size());
    std::string text = std::string(1, core::kBytesTag) + b64;
    g_free(b64);
    answer(std::move(text));
  }

 private:
  void answer(std::string text) {
    if (answered_.exchange(true)) return;
    app_.main_queue().post([self = shared_from_this(), text = std::move(text)] { self->send(text); });
  }
  void send(const std::string& text) {
    if (!app_.window_by_id(window_id_)) return;  // the page is gone; nobody waits for this answer
    send_text(reply_, text);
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

// Decoded straight into the vector: no second buffer of the full size.
std::vector<std::uint8_t> base64_bytes(const std::string& text) {
  std::vector<std::uint8_t> bytes(text.size() / 4 * 3 + 3);
  gint state = 0;
  guint save = 0;
  bytes.resize(g_base64_decode_step(text.data(), text.size(), bytes.data(), &state, &save));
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

// The arguments as sent: a raw byte payload, or the JSON text with its byte members beside it,
// decoded but not written into the text (a command reads them directly).
void read_arguments(JSCValue* message, Invocation& call) {
  if (auto b64 = string_member(message, "bytes64")) {
    call.payload = base64_bytes(*b64);
    return;
  }
  call.payload = string_member(message, "json").value_or("{}");
  auto marker = string_member(message, "marker");
  if (!marker) return;
  call.byte_members.marker = std::move(*marker);
  for (const auto& b64 : string_array_member(message, "blobs")) call.byte_members.blobs.push_back(base64_bytes(b64));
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
    read_arguments(message, call);
    call.window_label = window->label;
    call.origin = checked_origin(window->view, string_member(message, "origin"));
    call.reply = std::make_shared<ScriptReply>(*app, window->id, reply);
    app->dispatch(call);
    return TRUE;
  } catch (...) {
    send_text(reply, std::string(1, core::kRejectedTag) + "\"IPC failure\"");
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
