// "image" and "resources": images held by the host for page script, and closing any resource.
#include "common/call.hpp"
#include "common/resources.hpp"
#include "common/user_scopes.hpp"
#include "image/rgba_image.hpp"
#include "webhost/app.hpp"
#include "webhost/plugins/plugins.hpp"

namespace webhost::plugins {
namespace {

using Bytes = std::vector<std::uint8_t>;

Result<std::uint32_t> keep(Result<ImageResource> image) {
  if (!image) return fail(image.error());
  return resources().add(std::make_shared<ImageResource>(std::move(image).value()));
}

Result<std::shared_ptr<ImageResource>> image_arg(const pollux::core::CallArgs& args) {
  auto rid = rid_arg(args, "rid");
  if (!rid) return fail(rid.error());
  auto image = resources().get<ImageResource>(rid.value());
  if (!image) return fail("resource id " + std::to_string(rid.value()) + " is not an image");
  return image;
}

Result<std::uint32_t> new_image(const pollux::core::CallArgs& args) {
  auto rgba = args.bytes("rgba");
  if (!rgba) return fail(rgba.error());
  auto width = args.optional_u64("width");
  auto height = args.optional_u64("height");
  if (!width || !height || !width.value() || !height.value()) return fail("image needs a width and a height");
  return keep(image_from_rgba(rgba.value(), static_cast<std::int64_t>(std::min<std::uint64_t>(*width.value(), INT32_MAX)),
                              static_cast<std::int64_t>(std::min<std::uint64_t>(*height.value(), INT32_MAX))));
}

Result<std::uint32_t> from_bytes(const pollux::core::CallArgs& args) {
  auto bytes = args.bytes("bytes");
  if (!bytes) return fail(bytes.error());
  return keep(decode_image(bytes.value()));
}

Result<std::uint32_t> from_path(const App& app, const pollux::core::CallArgs& args) {
  auto path = args.text("path");
  if (!path) return fail(path.error());
  if (!fs_scope_of(app).allows(path.value())) return fail("forbidden path: " + path.value());
  return keep(load_image_file(path.value()));
}

Result<Bytes> rgba_of(const pollux::core::CallArgs& args) {
  auto image = image_arg(args);
  if (!image) return fail(image.error());
  return image.value()->rgba;
}

Result<std::string> size_of(const pollux::core::CallArgs& args) {
  auto image = image_arg(args);
  if (!image) return fail(image.error());
  return "{\"width\":" + std::to_string(image.value()->width) + ",\"height\":" + std::to_string(image.value()->height) +
         "}";
}

class ImagePlugin : public Plugin {
 public:
  std::string name() const override { return "image"; }

  bool handle(App& app, const std::string& command, Invocation& call) override {
    auto args = args_of(call);
    if (command == "new") answer(*call.reply, new_image(args));
    else if (command == "from_bytes") answer(*call.reply, from_bytes(args));
    else if (command == "from_path") answer(*call.reply, from_path(app, args));
    else if (command == "rgba") answer(*call.reply, rgba_of(args));
    else if (command == "size") {
      auto size = size_of(args);
      if (size) call.reply->resolve_json(size.value());
      else answer(*call.reply, Result<void>(fail(size.error())));
    } else {
      return false;
    }
    return true;
  }
};

class ResourcesPlugin : public Plugin {
 public:
  std::string name() const override { return "resources"; }

  bool handle(App&, const std::string& command, Invocation& call) override {
    if (command != "close") return false;
    auto rid = rid_arg(args_of(call), "rid");
    if (!rid) answer(*call.reply, Result<void>(fail(rid.error())));
    else if (!resources().close(rid.value())) answer(*call.reply, Result<void>(fail("resource id " + std::to_string(rid.value()) + " is invalid")));
    else pollux::core::resolve_null(*call.reply);
    return true;
  }
};

}  // namespace

std::unique_ptr<Plugin> make_image_plugin() { return std::make_unique<ImagePlugin>(); }
std::unique_ptr<Plugin> make_resources_plugin() { return std::make_unique<ResourcesPlugin>(); }

}  // namespace webhost::plugins
