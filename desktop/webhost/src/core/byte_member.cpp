#include "core/byte_member.hpp"

namespace webhost::core {

std::optional<ArgsWithBytes> parse_args_with_bytes(std::string_view text, std::string_view byte_key) {
  using nlohmann::json;
  ArgsWithBytes out;
  std::string key;
  bool in_bytes = false;
  auto callback = [&](int depth, json::parse_event_t event, json& parsed) -> bool {
    using E = json::parse_event_t;
    if (depth == 1 && event == E::key) key = parsed.get<std::string>();
    if (depth == 1 && event == E::array_start && key == byte_key) {
      in_bytes = true;
      out.bytes.emplace();
      return true;
    }
    if (depth == 1 && event == E::object_start && key == byte_key) {
      out.bytes.emplace();
      out.bytes_valid = false;
      return false;
    }
    if (in_bytes && depth == 1 && event == E::array_end) {
      in_bytes = false;
      return false;  // the array itself is dropped: its bytes are in `out.bytes`
    }
    if (in_bytes && depth == 2) {
      // Elements are taken and discarded one by one; nested values make the member invalid.
      if (event == E::value && parsed.is_number_integer() && parsed.get<std::int64_t>() >= 0 &&
          parsed.get<std::int64_t>() <= 255) {
        out.bytes->push_back(static_cast<std::uint8_t>(parsed.get<std::int64_t>()));
      } else if (event == E::value || event == E::object_start || event == E::array_start) {
        out.bytes_valid = false;
      }
      return false;
    }
    if (depth == 1 && event == E::value && key == byte_key) {
      out.bytes_valid = parsed.is_null() ? out.bytes_valid : false;  // null counts as absent
      if (!parsed.is_null()) out.bytes.emplace();
      return false;
    }
    return true;
  };
  json parsed = json::parse(text.begin(), text.end(), callback, false);
  if (!parsed.is_object()) return std::nullopt;
  parsed.erase(std::string(byte_key));  // its key stays behind with a discarded value
  out.others = std::move(parsed);
  return out;
}

}  // namespace webhost::core
