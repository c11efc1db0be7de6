/*
 * Exercises the clipboard plug-in together with the image plug-in against a real GTK clipboard. An
 * image is created, written to the clipboard, read back as a new resource and compared by its
 * pixels; text then takes the reading path alone. The two plug-ins share one FakeApp, so an image
 * id issued by one is understood by the other.
 */
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "fake_app.hpp"
#include "plugin_call.hpp"
#include "webhost/plugins/plugins.hpp"

namespace {

// Clipboard reads may finish later from the GTK main loop, so this runs it, sleeping between
// events, until an answer is stored.
void wait_for(const Answer& answer) {
  while (!answer.done()) g_main_context_iteration(nullptr, TRUE);
}

// Needs the display the test command provides (Xvfb).
TEST(ClipboardPlugin, ImageRoundTripAndText) {
  if (!gtk_init_check(nullptr, nullptr)) GTEST_SKIP() << "no display";
  FakeApp app;
  auto clipboard = webhost::plugins::make_clipboard_plugin();
  auto image = webhost::plugins::make_image_plugin();
  auto made = call_plugin(*image, app, "new", "{\"rgba\":[10,20,30,255,40,50,60,255],\"width\":2,\"height\":1}");
  ASSERT_TRUE(made->json.has_value());
  // The JSON answer of "new" is the bare resource id, so it can be spliced in unquoted.
  auto written = call_plugin(*clipboard, app, "write_image", "{\"image\":" + *made->json + "}");
  ASSERT_EQ(written->json, "null") << written->error.value_or("");

  auto read = call_plugin(*clipboard, app, "read_image", "{}");
  wait_for(*read);
  ASSERT_TRUE(read->json.has_value()) << read->error.value_or("");
  auto rgba = call_plugin(*image, app, "rgba", "{\"rid\":" + *read->json + "}");
  EXPECT_EQ(rgba->bytes, (std::vector<std::uint8_t>{10, 20, 30, 255, 40, 50, 60, 255}));

  // Text is placed through GTK itself, so this part tests reading without relying on the plug-in's
  // writing; -1 means the string ends at its NUL.
  gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), "粘贴 text", -1);
  auto text = call_plugin(*clipboard, app, "read_text", "{}");
  wait_for(*text);
  EXPECT_EQ(text->json, json_text("粘贴 text"));
}

}  // namespace
