// The anchor of the upload benchmark: a bare web view whose page sends bytes as base64 to a
// script-message handler, which decodes them and writes them to a file. The page times each
// upload from before the encoding to the handler's reply; the best of the runs is printed in
// milliseconds. Usage: bench_bare_upload <MiB> <runs> <file>
#include <fcntl.h>
#include <gtk/gtk.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// SIZE and RUNS are placeholders that main replaces with numbers before loading; as they stand the
// script would fail on undefined names. Each run awaits the reply, so uploads never overlap, and
// the message to "done" goes out only after the last one. The fill pattern wraps at 256: index 37
// gives 259 & 255 = 3.
const char* kPage = R"(<!doctype html><title>bare</title><script>
window.addEventListener('load', async function () {
  var bytes = new Uint8Array(SIZE);
  for (var i = 0; i < bytes.length; i++) bytes[i] = (i * 7) & 255;
  var best = Infinity;
  for (var run = 0; run < RUNS; run++) {
    var start = performance.now();
    await window.webkit.messageHandlers.upload.postMessage(bytes.toBase64());
    best = Math.min(best, performance.now() - start);
  }
  window.webkit.messageHandlers.done.postMessage(String(best));
});
</script>)";

// Shared by both message handlers through their user-data pointer. It lives on main's stack, which
// outlasts the main loop that runs them. The status stays 1 unless the page reports its result.
struct Bench {
  std::string path;
  int status = 1;
};

bool write_file(const std::string& path, const std::vector<guchar>& data) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  size_t done = 0;
  // write may take fewer bytes than offered, so the loop resumes after the part already stored. An
  // error or a zero return leaves done short, which the final comparison turns into false.
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  // close stands first so that it runs even after a short write; its own error also counts as
  // failure.
  return ::close(fd) == 0 && done == data.size();
}

gboolean on_upload(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply, gpointer data) {
  auto* bench = static_cast<Bench*>(data);
  gchar* text = jsc_value_to_string(message);
  const size_t length = std::strlen(text);
  // Room for the most the decoder can produce, with 3 spare bytes: 8 characters reserve 9 bytes
  // and decode to at most 6.
  std::vector<guchar> bytes(length / 4 * 3 + 3);
  gint state = 0;
  guint save = 0;
  // The decode runs first, as the argument, and its return value then trims the vector to the real
  // length. Zeroed state and save mark the start of a fresh stream.
  bytes.resize(g_base64_decode_step(text, length, bytes.data(), &state, &save));
  g_free(text);
  const bool written = write_file(bench->path, bytes);
  // Answered while the signal runs, so the message's own context is still the engine's.
  JSCValue* answer = jsc_value_new_boolean(jsc_value_get_context(message), written);
  webkit_script_message_reply_return_value(reply, answer);
  g_object_unref(answer);
  return TRUE;
}

// The only place that sets a zero exit status; quitting the loop lets main return it.
gboolean on_done(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply*, gpointer data) {
  gchar* text = jsc_value_to_string(message);
  std::printf("%s\n", text);
  g_free(text);
  static_cast<Bench*>(data)->status = 0;
  gtk_main_quit();
  return TRUE;
}

// Searches from the beginning after each replacement, so value must not contain name, or the loop
// would never end.
std::string replaced(std::string text, const std::string& name, const std::string& value) {
  for (size_t at; (at = text.find(name)) != std::string::npos;) text.replace(at, name.size(), value);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 || std::atoi(argv[1]) <= 0 || std::atoi(argv[2]) <= 0) {
    std::fprintf(stderr, "usage: bench_bare_upload <MiB> <runs> <file>\n");
    return 2;
  }
  gtk_init(&argc, &argv);
  Bench bench{argv[3]};
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  // Handlers are connected before the names are registered, so no message can arrive without a
  // receiver.
  g_signal_connect(content, "script-message-with-reply-received::upload", G_CALLBACK(on_upload), &bench);
  g_signal_connect(content, "script-message-with-reply-received::done", G_CALLBACK(on_done), &bench);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, "upload", nullptr);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, "done", nullptr);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWidget* view = webkit_web_view_new_with_user_content_manager(content);
  gtk_container_add(GTK_CONTAINER(window), view);
  gtk_widget_show_all(window);
  // Multiplied as 64-bit numbers, so sizes of 2048 MiB and more do not overflow an int; 2 MiB
  // becomes 2097152.
  const std::string page = replaced(replaced(kPage, "SIZE", std::to_string(std::atoll(argv[1]) * 1024 * 1024)),
                                    "RUNS", argv[2]);
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), page.c_str(), "http://127.0.0.1/");
  gtk_main();
  return bench.status;
}
