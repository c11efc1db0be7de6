/*
 * Puts byte blobs back into JSON text wherever a quoted marker and index refer to them. Both
 * public entry points use the same marker check and reference parser: one rewrites the whole text,
 * the other resolves a single raw JSON value to its blob without writing numbers. A marker that
 * fails the check stops either path before any text is searched.
 */
#include "core/byte_splice.hpp"

#include "webhost/byte_members.hpp"

#include <algorithm>
#include <array>
#include <cctype>

namespace webhost::core {
namespace {

constexpr std::string_view kMarkerPrefix = "__pollux_bytes_";

bool valid_marker(std::string_view marker) {
  // The prefix itself ends in '_', so the size test is what rejects a marker with nothing between
  // prefix and final '_'; "__pollux_bytes_a1_" passes with the middle "a1".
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

// A reference "<marker><index>" whose opening quote and marker end at `digits`: the index
// (one to nine digits naming an existing blob) and where the closing quote ends.
struct Reference {
  size_t index;
  size_t end;
};
std::optional<Reference> reference_at(std::string_view json, size_t digits, size_t blob_count) {
  size_t end = digits;
  while (end < json.size() && std::isdigit(static_cast<unsigned char>(json[end]))) ++end;
  // Nine digits at most keep std::stoul within range even where unsigned long has 32 bits, so it
  // cannot throw here.
  if (end == digits || end - digits >= 10 || end >= json.size() || json[end] != '"') return std::nullopt;
  const size_t index = std::stoul(std::string(json.substr(digits, end - digits)));
  if (index >= blob_count) return std::nullopt;
  return Reference{index, end + 1};
}

std::string opening_of(std::string_view marker) { return "\"" + std::string(marker); }

}  // namespace

std::optional<std::string> splice_byte_arrays(std::string_view json, std::string_view marker,
                                              const std::vector<std::vector<std::uint8_t>>& blobs) {
  if (!valid_marker(marker)) return std::nullopt;
  size_t extra = 0;
  // A byte takes at most three digits and a comma, plus two brackets per blob: {7, 255} reserves
  // 10 characters and writes the 7 of "[7,255]".
  for (const auto& b : blobs) extra += b.size() * 4 + 2;
  std::string out;
  out.reserve(json.size() + extra);
  const std::string opening = opening_of(marker);
  size_t pos = 0;
  for (;;) {
    size_t hit = json.find(opening, pos);
    if (hit == std::string_view::npos) break;
    const size_t digits = hit + opening.size();
    out.append(json.substr(pos, hit - pos));
    if (auto ref = reference_at(json, digits, blobs.size())) {
      append_numbers(out, blobs[ref->index]);
      pos = ref->end;
    } else {
      // Not a usable reference: the opening is copied unchanged and the search resumes behind it,
      // so the loop still advances.
      out.append(opening);
      pos = digits;
    }
  }
  out.append(json.substr(pos));
  return out;
}

}  // namespace webhost::core

namespace webhost {

const std::vector<std::uint8_t>* byte_member(std::string_view value, const ByteMembers& members) {
  if (members.empty() || !core::valid_marker(members.marker)) return nullptr;
  const std::string opening = core::opening_of(members.marker);
  if (!value.starts_with(opening)) return nullptr;
  auto ref = core::reference_at(value, opening.size(), members.blobs.size());
  // The reference must fill the whole value. The pointer leads into `members.blobs` and lives no
  // longer than that vector.
  return ref && ref->end == value.size() ? &members.blobs[ref->index] : nullptr;
}

std::string inline_byte_members(std::string_view json, const ByteMembers& members) {
  if (members.empty()) return std::string(json);
  // A marker the page bridge never makes leaves the text as sent.
  return core::splice_byte_arrays(json, members.marker, members.blobs).value_or(std::string(json));
}

}  // namespace webhost
