#pragma once
// RGBA images to and from GdkPixbuf.
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdint>
#include <span>
#include <string>

#include "webhost/resources.hpp"
#include "webhost/result.hpp"

namespace webhost::plugins {

// Straight RGBA rows without padding; pixbufs without alpha get an opaque one.
Image image_from_pixbuf(GdkPixbuf* pixbuf);
// A new pixbuf holding a copy of the pixels; the caller unrefs it.
GdkPixbuf* pixbuf_from_image(const Image& image);

Result<Image> image_from_rgba(std::span<const std::uint8_t> rgba, std::int64_t width, std::int64_t height);
// PNG, JPEG and the other formats GdkPixbuf reads.
Result<Image> decode_image(std::span<const std::uint8_t> bytes);
Result<Image> load_image_file(const std::string& path);

}  // namespace webhost::plugins
