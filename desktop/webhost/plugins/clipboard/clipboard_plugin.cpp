// "clipboard-manager": text and images of the system clipboard. Reads are asynchronous
// requests answered from GTK's callbacks, never a nested main loop.
#include <gtk/gtk.h>

#include <memory>

#include "common/call.hpp"
#include "image/rgba_image.hpp"
#include "webhost/app.hpp"
#include "webhost/plugins/plugins.hpp"

namespace webhost::plugins {
namespace {

GtkClipboard* system_clipboard() { return gtk_clipboard_get(GDK_SELECTION_CLIPBOARD); }

// Carries one read request through GTK's untyped data pointer. It is allocated in handle() and
// freed by the callback, and its shared Reply lives on after the Invocation is gone.
struct PendingRead {
  std::shared_ptr<Reply> reply;
  App* app = nullptr;  // the application outlives its main loop's callbacks
};

// Takes ownership of `data` first, so the request is freed on each path, including a throw inside
// contained(). The text belongs to GTK and is copied before the callback returns.
void on_text(GtkClipboard*, const gchar* text, gpointer data) {
  std::unique_ptr<PendingRead> pending(static_cast<PendingRead*>(data));
  contained(pending->reply.get(), [&] {
    if (!text) pollux::core::reject(*pending->reply, std::string("the clipboard holds no text"));
    else pollux::core::resolve(*pending->reply, std::string(text));
  });
}

void on_image(GtkClipboard*, GdkPixbuf* pixbuf, gpointer data) {
  std::unique_ptr<PendingRead> pending(static_cast<PendingRead*>(data));
  contained(pending->reply.get(), [&] {
    if (!pixbuf) {
      pollux::core::reject(*pending->reply, std::string("the clipboard holds no image"));
      return;
    }
    // image_from_pixbuf copies the pixels, so the stored image does not depend on GTK's pixbuf
    // after this callback. The page receives only the id and must close it to release the image.
    auto rid = pending->app->state<Resources>().add(std::make_shared<Image>(image_from_pixbuf(pixbuf)));
    pollux::core::resolve(*pending->reply, rid);
  });
}

Result<void> write_image(App& app, const pollux::core::CallArgs& args) {
  auto image = image_arg(app, args, "image");
  if (!image) return fail(image.error());
  GdkPixbuf* pixbuf = pixbuf_from_image(*image.value());
  // No gtk_clipboard_store: it waits for a clipboard manager in a nested main loop.
  gtk_clipboard_set_image(system_clipboard(), pixbuf);
  // The clipboard took its own reference to the pixbuf, so this drops just the one made by
  // pixbuf_from_image.
  g_object_unref(pixbuf);
  return {};
}

class ClipboardPlugin : public Plugin {
 public:
  std::string name() const override { return "clipboard-manager"; }

  // For the two reads, true means claimed but not yet answered: on_text or on_image answers later
  // from the main loop. write_image is answered before the return.
  bool handle(App& app, const std::string& command, Invocation& call) override {
    if (command == "read_text") {
      gtk_clipboard_request_text(system_clipboard(), on_text, new PendingRead{call.reply, &app});
    } else if (command == "read_image") {
      gtk_clipboard_request_image(system_clipboard(), on_image, new PendingRead{call.reply, &app});
    } else if (command == "write_image") {
      answer(*call.reply, write_image(app, args_of(call)));
    } else {
      return false;
    }
    return true;
  }
};

}  // namespace

std::unique_ptr<Plugin> make_clipboard_plugin() { return std::make_unique<ClipboardPlugin>(); }

}  // namespace webhost::plugins
