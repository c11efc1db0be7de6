/*
 * Turns a raw HTTP reply into a device record, and records into JSON for the page. Only a
 * non-empty `device_id` is required; a missing or wrongly typed optional field falls back to an
 * empty, false or zero value.
 */
#include "host/lan/device_info.hpp"

#include <limits>
#include <nlohmann/json.hpp>

#include "core/utf8/utf8.hpp"
#include "host/lan/utf8_text.hpp"

namespace pollux::lan {
namespace {

std::string string_or_empty(const nlohmann::json& object, const char* key) {
  const auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string{};
}

// Integers written without fraction or exponent within the signed 64-bit range; anything else 0.
std::int64_t owner_id_of(const nlohmann::json& object) {
  const auto it = object.find("owner_id");
  if (it == object.end()) return 0;
  // The parser stores non-negative integers as unsigned, so this branch takes negatives such as
  // -5, while 42 goes to the next one. There 9223372036854775808, one above the signed maximum,
  // ends as 0.
  if (it->is_number_integer() && !it->is_number_unsigned()) return it->get<std::int64_t>();
  if (it->is_number_unsigned()) {
    const auto value = it->get<std::uint64_t>();
    if (value <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      return static_cast<std::int64_t>(value);
  }
  return 0;
}

}  // namespace

std::optional<DeviceInfo> device_from_reply(std::string_view raw_reply, const Ipv4& address,
                                            std::uint16_t port) {
  // Converted before parsing, since the JSON parser rejects invalid UTF-8. `body` is a view into
  // `text`, which must stay alive until the parse is done.
  const std::string text = lossy_utf8(raw_reply);
  const auto header_end = text.find("\r\n\r\n");
  if (header_end == std::string::npos) return std::nullopt;
  const std::string_view body = trim_unicode_space(std::string_view(text).substr(header_end + 4));

  const auto value = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
  if (!value.is_object()) return std::nullopt;  // also covers a parse failure (discarded)
  const auto id = value.find("device_id");
  if (id == value.end() || !id->is_string() || id->get_ref<const std::string&>().empty())
    return std::nullopt;

  const auto bound = value.find("bound");
  return DeviceInfo{
      .device_id = id->get<std::string>(),
      .name = string_or_empty(value, "name"),
      .address = "http://" + address.text() + ":" + std::to_string(port),
      .bound = bound != value.end() && bound->is_boolean() && bound->get<bool>(),
      .owner_id = owner_id_of(value),
      .bind_code = string_or_empty(value, "bind_code"),
  };
}

void to_json(nlohmann::ordered_json& out, const DeviceInfo& d) {
  out = {{"device_id", d.device_id}, {"name", d.name},         {"address", d.address},
         {"bound", d.bound},         {"owner_id", d.owner_id}, {"bind_code", d.bind_code}};
}

std::string devices_to_json(const std::vector<DeviceInfo>& devices) {
  // Compact output. The replace handler substitutes invalid UTF-8, where the default one would
  // throw.
  return nlohmann::ordered_json(devices).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace pollux::lan
