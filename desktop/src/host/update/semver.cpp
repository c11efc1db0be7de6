/*
 * Parses version texts into numbers and identifier lists, prints them back and orders them.
 * Parsing cuts off the build part first, then the pre-release part, and must find exactly three
 * numbers in what remains; a bad piece fails the whole text. Ordering looks at the numbers, then
 * the pre-release lists, then the build lists, with one comparison routine serving both lists.
 */
#include "host/update/semver.hpp"

#include <algorithm>
#include <charconv>
#include <tuple>

namespace pollux::update {
namespace {

bool all_digits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool identifier_chars(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
  });
}

// Empty pieces are kept: "1..2" gives "1", "" and "2", and an empty text gives one empty piece.
// The callers need this to refuse stray dots, since all_digits and identifier_chars both reject an
// empty piece.
std::vector<std::string_view> split_dots(std::string_view s) {
  std::vector<std::string_view> parts;
  for (;;) {
    const auto dot = s.find('.');
    parts.push_back(s.substr(0, dot));
    if (dot == std::string_view::npos) return parts;
    s.remove_prefix(dot + 1);
  }
}

webhost::Result<std::uint64_t> numeric_part(std::string_view part, std::string_view what) {
  if (!all_digits(part)) return webhost::fail("invalid " + std::string(what) + " number: `" + std::string(part) + "`");
  if (part.size() > 1 && part[0] == '0')
    return webhost::fail("invalid leading zero in " + std::string(what) + " number: `" + std::string(part) + "`");
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
  // Overflow ends up here: 18446744073709551616, one above the 64-bit maximum, fails rather than
  // wrapping.
  if (error != std::errc{}) return webhost::fail("value out of range for " + std::string(what) + " number");
  return value;
}

webhost::Result<std::vector<std::string>> identifiers(std::string_view part, bool pre_release) {
  std::vector<std::string> out;
  for (auto id : split_dots(part)) {
    if (!identifier_chars(id))
      return webhost::fail(std::string("empty identifier or unexpected character in ") +
                           (pre_release ? "pre-release" : "build metadata") + ": `" + std::string(part) + "`");
    // Only pre-release identifiers refuse leading zeros: "01" fails there but passes as build
    // metadata, while "0" and "0a" pass in both.
    if (pre_release && id.size() > 1 && id[0] == '0' && all_digits(id))
      return webhost::fail("invalid leading zero in pre-release identifier: `" + std::string(id) + "`");
    out.emplace_back(id);
  }
  return out;
}

// Identifier lists compare as pre-release parts do: numeric ones numerically and below
// alphanumeric ones, which compare by bytes; a shorter list that is a prefix ranks lower.
std::strong_ordering compare_identifiers(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    const bool an = all_digits(a[i]), bn = all_digits(b[i]);
    if (an && bn) {
      // Build identifiers may carry leading zeros: compare the values, then the texts.
      const auto av = std::string_view(a[i]).substr(std::min(a[i].find_first_not_of('0'), a[i].size()));
      // For a text of zeros only, find_first_not_of gives npos, on which substr would throw; the
      // min with the size gives an empty view instead.
      const auto bv = std::string_view(b[i]).substr(std::min(b[i].find_first_not_of('0'), b[i].size()));
      // With zeros stripped, more digits mean a larger value, so 10 beats 9 by length and numbers
      // too long for 64 bits still compare. Equal values go on to the raw texts, where "01" ranks
      // below "1".
      if (av.size() != bv.size()) return av.size() <=> bv.size();
      if (auto c = av.compare(bv); c != 0) return c <=> 0;
      if (auto c = a[i].compare(b[i]); c != 0) return c <=> 0;
    } else if (an != bn) {
      return an ? std::strong_ordering::less : std::strong_ordering::greater;
    } else if (auto c = a[i].compare(b[i]); c != 0) {
      return c <=> 0;
    }
  }
  return a.size() <=> b.size();
}

std::string join_dots(const std::vector<std::string>& ids) {
  std::string out;
  for (const auto& id : ids) out += (out.empty() ? "" : ".") + id;
  return out;
}

}  // namespace

std::string Version::text() const {
  std::string out = std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
  if (!pre.empty()) out += "-" + join_dots(pre);
  if (!build.empty()) out += "+" + join_dots(build);
  return out;
}

webhost::Result<Version> parse_version(std::string_view text) {
  if (text.empty()) return webhost::fail("empty string, expected a semver version");
  Version v;
  std::string_view rest = text;
  // The plus is looked for first because build metadata may hold a dash: in "1.2.3+a-b", cutting
  // at the dash first would take "b" for a pre-release.
  if (const auto plus = rest.find('+'); plus != std::string_view::npos) {
    auto build = identifiers(rest.substr(plus + 1), false);
    if (!build) return webhost::fail(build.error());
    v.build = std::move(build).value();
    rest = rest.substr(0, plus);
  }
  if (const auto dash = rest.find('-'); dash != std::string_view::npos) {
    auto pre = identifiers(rest.substr(dash + 1), true);
    if (!pre) return webhost::fail(pre.error());
    v.pre = std::move(pre).value();
    rest = rest.substr(0, dash);
  }
  const auto numbers = split_dots(rest);
  if (numbers.size() != 3)
    return webhost::fail("unexpected version form `" + std::string(text) + "`, expected major.minor.patch");
  std::uint64_t* fields[] = {&v.major, &v.minor, &v.patch};
  const char* names[] = {"major", "minor", "patch"};
  for (int i = 0; i < 3; ++i) {
    auto n = numeric_part(numbers[i], names[i]);
    if (!n) return webhost::fail(n.error());
    *fields[i] = *n;
  }
  return v;
}

std::strong_ordering compare_versions(const Version& a, const Version& b) {
  if (auto c = std::tie(a.major, a.minor, a.patch) <=> std::tie(b.major, b.minor, b.patch); c != 0) return c;
  // A release outranks its own pre-releases, so 1.2.3 is above 1.2.3-rc.1. The list comparison
  // alone would say the opposite, because it ranks an empty list lowest.
  if (a.pre.empty() != b.pre.empty()) return a.pre.empty() ? std::strong_ordering::greater : std::strong_ordering::less;
  if (auto c = compare_identifiers(a.pre, b.pre); c != 0) return c;
  return compare_identifiers(a.build, b.build);
}

}  // namespace pollux::update
