/*
 * Serves the image commands and the close command for resource ids. ImagePlugin turns raw pixels,
 * encoded bytes or a file into one Image form, tightly packed RGBA, adds it to the app's Resources
 * and answers with the id; later calls pass that id to read the pixels or the size back. Once a
 * command name is claimed, handle() returns true even when it refuses, so the caller learns of bad
 * arguments through the reply and not through the return value.
 */
#include "gtk/image_plugin.hpp"

#include <algorithm>

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "core/byte_member.hpp"
#include "core/command_router.hpp"
#include "webhost/app.hpp"
#include "webhost/resources.hpp"

namespace webhost::gtk {
namespace {

using nlohmann::json;

std::string invalid(const Invocation& call, const char* key) {
  return "invalid args `" + std::string(key) + "` for command `" + call.command + "`";
}

// Pixels of any format GdkPixbuf loads, as straight RGBA rows.
std::shared_ptr<Image> from_pixbuf(GdkPixbuf* pixbuf) {
  // Both branches leave one reference owned here, so the single unref at the end fits either case.
  // Adding alpha with FALSE makes no colour transparent; the new channel is opaque.
  GdkPixbuf* rgba = gdk_pixbuf_get_has_alpha(pixbuf) ? GDK_PIXBUF(g_object_ref(pixbuf))
                                                     : gdk_pixbuf_add_alpha(pixbuf, FALSE, 0, 0, 0);
  auto image = std::make_shared<Image>();
  image->width = gdk_pixbuf_get_width(rgba);
  image->height = gdk_pixbuf_get_height(rgba);
  int stride = gdk_pixbuf_get_rowstride(rgba);
  const guint8* pixels = gdk_pixbuf_read_pixels(rgba);
  // The copy has no row padding, while the pixbuf's stride may be wider than a row. At width 3 and
  // height 2 the vector holds 24 bytes and row 1 starts at offset 12, wherever the source row
  // starts.
  image->rgba.resize(static_cast<size_t>(image->width) * image->height * 4);
  for (int y = 0; y < image->height; ++y) {
    std::copy_n(pixels + static_cast<size_t>(y) * stride, static_cast<size_t>(image->width) * 4,
                image->rgba.begin() + static_cast<size_t>(y) * image->width * 4);
  }
  g_object_unref(rgba);
  return image;
}

// Returns null when the bytes cannot be decoded; the loader's own error text is discarded.
std::shared_ptr<Image> decode(const std::vector<std::uint8_t>& bytes) {
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  std::shared_ptr<Image> image;
  if (gdk_pixbuf_loader_write(loader, bytes.data(), bytes.size(), nullptr) &&
      gdk_pixbuf_loader_close(loader, nullptr)) {
    // The loader owns this pixbuf, so its pixels are copied before the loader is released and it
    // gets no unref here.
    if (GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader)) image = from_pixbuf(pixbuf);
  } else {
    // When the write fails, the close in the condition is never reached, and GdkPixbuf expects a
    // loader to be closed before its last reference goes.
    gdk_pixbuf_loader_close(loader, nullptr);
  }
  g_object_unref(loader);
  return image;
}

std::shared_ptr<Image> load(const std::string& path) {
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file(path.c_str(), nullptr);
  if (!pixbuf) return nullptr;
  auto image = from_pixbuf(pixbuf);
  g_object_unref(pixbuf);
  return image;
}

std::optional<std::uint64_t> rid_of(const json& args) {
  auto it = args.find("rid");
  // The parser stores non-negative integers as unsigned, so 7 passes while -1, 7.0 and "7" count
  // as no id.
  if (it == args.end() || !it->is_number_unsigned()) return std::nullopt;
  return it->get<std::uint64_t>();
}

}  // namespace

bool ImagePlugin::handle(App& app, const std::string& command, Invocation& call) {
  static const char* const kCommands[] = {"new", "from_bytes", "from_path", "rgba", "size"};
  if (std::find(std::begin(kCommands), std::end(kCommands), command) == std::end(kCommands)) return false;
  // Refusals answer the call, which the plug-in still claims.
  auto refuse = [&](const std::string& text) {
    call.reply->reject_json(core::json_string(text));
    return true;
  };
  const auto* text = std::get_if<std::string>(&call.payload);
  // The key that carries the pixel or file bytes depends on the command. It is also the name shown
  // when those bytes are refused.
  const char* byte_key = command == "new" ? "rgba" : "bytes";
  // A payload that is not text takes the same refusal as text that does not parse.
  auto args = text ? core::parse_args_with_bytes(*text, byte_key) : std::nullopt;
  if (!args) return refuse("invalid args for command " + call.command + ": expected a JSON object");
  auto& resources = app.state<Resources>();

  if (command == "new" || command == "from_bytes" || command == "from_path") {
    std::shared_ptr<Image> image;
    if (command == "from_path") {
      auto path = args->others.find("path");
      if (path == args->others.end() || !path->is_string()) return refuse(invalid(call, "path"));
      image = load(path->get<std::string>());
      if (!image) return refuse("failed to load the image " + path->get<std::string>());
    } else if (!args->bytes || !args->bytes_valid) {
      return refuse(invalid(call, byte_key));
    } else if (command == "from_bytes") {
      image = decode(*args->bytes);
      if (!image) return refuse("the bytes are not an image format the host reads");
    } else {
      auto w = args->others.find("width"), h = args->others.find("height");
      if (w == args->others.end() || !w->is_number_unsigned()) return refuse(invalid(call, "width"));
      if (h == args->others.end() || !h->is_number_unsigned()) return refuse(invalid(call, "height"));
      // The bytes are moved, not copied, before the size check; a refused image takes them with it
      // when it goes out of scope.
      image = std::make_shared<Image>(Image{std::move(*args->bytes), w->get<int>(), h->get<int>()});
      // Four bytes per pixel: a 2 by 3 image needs exactly 24, and both shorter and longer data
      // are refused.
      if (image->rgba.size() != static_cast<size_t>(image->width) * image->height * 4) {
        return refuse("RGBA data does not match the image size");
      }
    }
    // The id goes out as a bare decimal number, which is already valid JSON.
    call.reply->resolve_json(std::to_string(resources.add(image)));
    return true;
  }

  auto rid = rid_of(args->others);
  // A missing or malformed id and an id that finds no image end in the same refusal.
  auto image = rid ? resources.get<Image>(*rid) : nullptr;
  if (!image) return refuse("no image with that resource id");
  if (command == "rgba") call.reply->resolve_bytes(image->rgba);
  else call.reply->resolve_json(json{{"width", image->width}, {"height", image->height}}.dump());
  return true;
}

bool ResourcesPlugin::handle(App& app, const std::string& command, Invocation& call) {
  if (command != "close") return false;
  const auto* text = std::get_if<std::string>(&call.payload);
  // Parsing without exceptions gives a discarded value for bad text. That is not an object, so it
  // is refused below like a missing id.
  json args = text ? json::parse(*text, nullptr, false) : json();
  auto rid = args.is_object() ? rid_of(args) : std::nullopt;
  if (!rid) {
    call.reply->reject_json(core::json_string(invalid(call, "rid")));
    return true;
  }
  app.state<Resources>().close(*rid);
  call.reply->resolve_json("null");
  return true;
}

}  // namespace webhost::gtk
