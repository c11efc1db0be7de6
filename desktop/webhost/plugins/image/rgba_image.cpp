/*
 * Converts between GdkPixbuf and Image, whose rows are packed at four bytes per pixel with no gap.
 * Both decoders, from memory and from a file, end in from_loaded, which copies the pixels out and
 * frees the GLib objects. Each conversion copies, so neither side depends on the other's memory.
 */
#include "image/rgba_image.hpp"

#include <cstring>

namespace webhost::plugins {
namespace {

// Takes over both arguments. A null pixbuf without an error is possible too, for which the fixed
// text stands in.
Result<Image> from_loaded(GdkPixbuf* pixbuf, GError* error) {
  if (!pixbuf) {
    std::string text = error ? error->message : "unrecognized image format";
    g_clear_error(&error);
    return fail(text);
  }
  Image image = image_from_pixbuf(pixbuf);
  g_object_unref(pixbuf);
  return image;
}

}  // namespace

Image image_from_pixbuf(GdkPixbuf* pixbuf) {
  // Either branch yields a reference owned here, so the single unref at the end fits both.
  GdkPixbuf* rgba = gdk_pixbuf_get_has_alpha(pixbuf) ? GDK_PIXBUF(g_object_ref(pixbuf))
                                                     : gdk_pixbuf_add_alpha(pixbuf, FALSE, 0, 0, 0);
  Image image;
  image.width = gdk_pixbuf_get_width(rgba);
  image.height = gdk_pixbuf_get_height(rgba);
  int stride = gdk_pixbuf_get_rowstride(rgba);
  const guint8* pixels = gdk_pixbuf_read_pixels(rgba);
  size_t row = static_cast<size_t>(image.width) * 4;
  image.rgba.resize(row * static_cast<size_t>(image.height));
  // Source rows may be padded, so they are copied one at a time. At width 3 a row has 12 bytes;
  // with a stride of 16, row 1 is read at offset 16 and written at 12.
  for (int y = 0; y < image.height; ++y) std::memcpy(image.rgba.data() + row * y, pixels + stride * y, row);
  g_object_unref(rgba);
  return image;
}

GdkPixbuf* pixbuf_from_image(const Image& image) {
  GBytes* bytes = g_bytes_new(image.rgba.data(), image.rgba.size());
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, image.width, image.height,
                                                image.width * 4);
  g_bytes_unref(bytes);
  return pixbuf;
}

Result<Image> image_from_rgba(std::span<const std::uint8_t> rgba, std::int64_t width, std::int64_t height) {
  // The bounds come first so the product below cannot overflow: 32768 x 32768 x 4 is 4294967296,
  // which fits 64 bits. A 2 by 1 image then needs exactly 8 bytes.
  if (width <= 0 || height <= 0 || width > 1 << 15 || height > 1 << 15)
    return fail("invalid image size " + std::to_string(width) + "x" + std::to_string(height));
  if (rgba.size() != static_cast<size_t>(width * height * 4))
    return fail("RGBA data of " + std::to_string(rgba.size()) + " bytes does not fit " + std::to_string(width) + "x" +
                std::to_string(height));
  Image image;
  image.rgba.assign(rgba.begin(), rgba.end());
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  return image;
}

Result<Image> decode_image(std::span<const std::uint8_t> bytes) {
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  GError* error = nullptr;
  // Closing tells the loader that the data has ended, so a truncated image may be reported only
  // there.
  bool ok = gdk_pixbuf_loader_write(loader, bytes.data(), bytes.size(), &error) &&
            gdk_pixbuf_loader_close(loader, &error);
  GdkPixbuf* pixbuf = ok ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
  // The loader owns the pixbuf, so a reference is taken before the loader is released.
  if (pixbuf) g_object_ref(pixbuf);
  if (!ok) gdk_pixbuf_loader_close(loader, nullptr);
  g_object_unref(loader);
  return from_loaded(pixbuf, error);
}

Result<Image> load_image_file(const std::string& path) {
  GError* error = nullptr;
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file(path.c_str(), &error);
  return from_loaded(pixbuf, error);
}

}  // namespace webhost::plugins
