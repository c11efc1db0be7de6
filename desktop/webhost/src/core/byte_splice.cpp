#include "core/byte_splice.hpp"

#include <algorithm>
#include <array>
#include <cctype>

namespace webhost::core {
namespace {

constexpr std::string_view kMarkerPrefix = "__pollux_bytes_";

bool valid_marker(std::string_view marker) {
  if (!marker.starts_with(kMarkerPrefix) || !marker.ends_with("_") || marker.size() <= kMarkerPrefix.size() + 1) {
    return false;
  }
  auto middle = marker.substr(kMarkerPrefix.size(), marker.size() - kMarkerPrefix.size() - 1);
  return std::all_of(middle.begin(), middle.end(),
                     [](unsigned char c) { return std::islower(c) || std::isdigit(c); });
}

void append_numbers(std::string& out, const std::vector<std::uint8_t>& bytes) {
  static const auto kDigits = [] {
    std::array<std::string, 256> t;
    for (int i = 0; i < 256; ++i) t[i] = std::to_string(i);
    return t;
  }();
  out += '[';
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i) out += ',';
    out += kDigits[bytes[i]];
  }
  out += ']';
}

}  // namespace

std::optional<std::string> splice_byte_arrays(std::string_view json, std::string_view marker,
                                              const std::vector<std::vector<std::uint8_t>>& blobs) {
  if (!valid_marker(marker)) return std::nullopt;
  size_t extra = 0;
  for (const auto& b : blobs) extra += b.size() * 4 + 2;
  std::string out;
  out.reserve(json.size() + extra);
  const std::string opening = "\"" + std::string(marker);
  size_t pos = 0;
  for (;;) {
    size_t hit = json.find(opening, pos);
    if (hit == std::string_view::npos) break;
    size_t digits = hit + opening.size(), end = digits;
    while (end < json.size() && std::isdigit(static_cast<unsigned char>(json[end]))) ++end;
    bool whole = end > digits && end - digits < 10 && end < json.size() && json[end] == '"';
    size_t index = whole ? std::stoul(std::string(json.substr(digits, end - digits))) : blobs.size();
    out.append(json.substr(pos, hit - pos));
    if (index < blobs.size()) {
      append_numbers(out, blobs[index]);
      pos = end + 1;
    } else {
      out.append(opening);
      pos = digits;
    }
  }
  out.append(json.substr(pos));
  return out;
}

}  // namespace webhost::core
