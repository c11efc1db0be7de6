// "image": images held by the host for page script, in the application's resource table.
#include "common/call.hpp"
#include "common/user_scopes.hpp"
#include "image/rgba_image.hpp"
#include "webhost/app.hpp"
#include "webhost/plugins/plugins.hpp"
#include "webhost/resources.hpp"

namespace webhost::plugins {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Common end of the three creating commands: an error passes through, and an image moves into the
// table and becomes an id. It stays in memory until the page closes that id.
Result<std::uint64_t> keep(App& app, Result<Image> image) {
  if (!image) return fail(image.error());
  return app.state<Resources>().add(std::make_shared<Image>(std::move(image).value()));
}

Result<std::uint64_t> new_image(App& app, const pollux::core::CallArgs& args) {
  auto rgba = args.bytes("rgba");
  if (!rgba) return fail(rgba.error());
  auto width = args.optional_u64("width");
  auto height = args.optional_u64("height");
  // The first two tests catch arguments that could not be read, the last two those that are
  // absent; all four give the same message.
  if (!width || !height || !width.value() || !height.value()) return fail("image needs a width and a height");
  // Keeps huge sizes from turning negative or overflowing in the signed arithmetic later. A width
  // of 5000000000 becomes 2147483647, still far above the limit of 32768, so image_from_rgba
  // refuses it.
  auto clamp = [](std::uint64_t n) { return static_cast<std::int64_t>(std::min<std::uint64_t>(n, INT32_MAX)); };
  return keep(app, image_from_rgba(rgba.value(), clamp(*width.value()), clamp(*height.value())));
}

Result<std::uint64_t> from_bytes(App& app, const pollux::core::CallArgs& args) {
  auto bytes = args.bytes("bytes");
  if (!bytes) return fail(bytes.error());
  return keep(app, decode_image(bytes.value()));
}

Result<std::uint64_t> from_path(App& app, const pollux::core::CallArgs& args) {
  auto path = args.text("path");
  if (!path) return fail(path.error());
  // Only this command reads from disk, so it alone needs the scope check, and that must come
  // before the load.
  if (!fs_scope_of(app).allows(path.value())) return fail("forbidden path: " + path.value());
  return keep(app, load_image_file(path.value()));
}

// Returns a copy of the pixels, so the image stays in the table and its id remains usable.
Result<Bytes> rgba_of(App& app, const pollux::core::CallArgs& args) {
  auto image = image_arg(app, args, "rid");
  if (!image) return fail(image.error());
  return image.value()->rgba;
}

// Writes the JSON by hand, which is sound because the two values are plain integers and need no
// escaping. A 2 by 1 image gives {"width":2,"height":1}.
Result<std::string> size_of(App& app, const pollux::core::CallArgs& args) {
  auto image = image_arg(app, args, "rid");
  if (!image) return fail(image.error());
  return "{\"width\":" + std::to_string(image.value()->width) + ",\"height\":" + std::to_string(image.value()->height) +
         "}";
}

class ImagePlugin : public Plugin {
 public:
  std::string name() const override { return "image"; }

  bool handle(App& app, const std::string& command, Invocation& call) override {
    auto args = args_of(call);
    if (command == "new") answer(*call.reply, new_image(app, args));
    else if (command == "from_bytes") answer(*call.reply, from_bytes(app, args));
    else if (command == "from_path") answer(*call.reply, from_path(app, args));
    else if (command == "rgba") answer(*call.reply, rgba_of(app, args));
    else if (command == "size") {
      // The result is already JSON text, so it goes straight to resolve_json instead of through
      // answer(), which would pass it on as a string value. Errors still take the usual route.
      auto size = size_of(app, args);
      if (size) call.reply->resolve_json(size.value());
      else answer(*call.reply, Result<void>(fail(size.error())));
    } else {
      return false;
    }
    return true;
  }
};

}  // namespace

std::unique_ptr<Plugin> make_image_plugin() { return std::make_unique<ImagePlugin>(); }

}  // namespace webhost::plugins
