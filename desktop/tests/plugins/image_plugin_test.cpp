/*
 * Checks images kept as resources: made from raw pixels or from an encoded file, then queried by
 * id and closed. Pixels travel as JSON number arrays on the way in and come back as raw bytes,
 * four per pixel in RGBA order. Creation answers with an id that the size, rgba and close commands
 * take, and the resources plug-in does the closing through the shared FakeApp.
 */
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include "fake_app.hpp"
#include "plugin_call.hpp"
#include "plugins/resources_plugin.hpp"
#include "webhost/plugins/plugins.hpp"

namespace {

struct ImageFixture : testing::Test {
  FakeApp app;
  std::unique_ptr<webhost::Plugin> image = webhost::plugins::make_image_plugin();
  std::unique_ptr<webhost::Plugin> resources = std::make_unique<webhost::plugins::ResourcesPlugin>();
};

TEST_F(ImageFixture, NewRgbaSizeClose) {
  // Eight bytes are exactly 2 x 1 pixels of four bytes each.
  auto made = call_plugin(*image, app, "new", "{\"rgba\":[1,2,3,4,5,6,7,8],\"width\":2,\"height\":1}");
  ASSERT_TRUE(made->json.has_value()) << made->error.value_or("");
  std::string rid = *made->json;
  EXPECT_EQ(call_plugin(*image, app, "size", "{\"rid\":" + rid + "}")->json, "{\"width\":2,\"height\":1}");
  auto rgba = call_plugin(*image, app, "rgba", "{\"rid\":" + rid + "}");
  EXPECT_EQ(rgba->bytes, (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(call_plugin(*resources, app, "close", "{\"rid\":" + rid + "}")->json, "null");
  // Closing removes the id, so a second close and any later size query must fail.
  EXPECT_EQ(call_plugin(*resources, app, "close", "{\"rid\":" + rid + "}")->error,
            json_text("resource id " + rid + " is invalid"));
  EXPECT_TRUE(call_plugin(*image, app, "size", "{\"rid\":" + rid + "}")->error.has_value());
}

TEST_F(ImageFixture, RefusesPixelsThatDoNotFit) {
  // A 1x1 image needs 4 bytes, so 3 must be refused.
  auto made = call_plugin(*image, app, "new", "{\"rgba\":[1,2,3],\"width\":1,\"height\":1}");
  EXPECT_EQ(made->error, json_text("RGBA data of 3 bytes does not fit 1x1"));
}

TEST_F(ImageFixture, DecodesEncodedImages) {
  // The source has no alpha channel, so the test also shows that decoding adds one. The fill
  // colour is read as red, green, blue, alpha, which makes 0xff000000 pure red; its alpha byte is
  // ignored here.
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 3, 2);
  gdk_pixbuf_fill(pixbuf, 0xff000000);
  gchar* png = nullptr;
  gsize size = 0;
  ASSERT_TRUE(gdk_pixbuf_save_to_buffer(pixbuf, &png, &size, "png", nullptr, nullptr));
  g_object_unref(pixbuf);
  std::string bytes = "[";
  // Going through unsigned char matters because plain char may be signed: the first PNG byte,
  // 0x89, has to be written as 137, not -119. The closing bracket is added in the call below.
  for (gsize i = 0; i < size; ++i) bytes += (i ? "," : "") + std::to_string(static_cast<unsigned char>(png[i]));
  g_free(png);
  auto made = call_plugin(*image, app, "from_bytes", "{\"bytes\":" + bytes + "]}");
  ASSERT_TRUE(made->json.has_value()) << made->error.value_or("");
  EXPECT_EQ(call_plugin(*image, app, "size", "{\"rid\":" + *made->json + "}")->json, "{\"width\":3,\"height\":2}");
  auto rgba = call_plugin(*image, app, "rgba", "{\"rid\":" + *made->json + "}");
  // 3 x 2 pixels of 4 bytes give 24.
  ASSERT_EQ(rgba->bytes->size(), 24u);
  EXPECT_EQ((*rgba->bytes)[0], 255);  // red, opaque alpha added
  EXPECT_EQ((*rgba->bytes)[3], 255);
  // Bytes in no known image format must give an error, not an empty image.
  EXPECT_TRUE(call_plugin(*image, app, "from_bytes", "{\"bytes\":[1,2,3]}")->error.has_value());
}

}  // namespace
