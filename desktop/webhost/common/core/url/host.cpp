#include "core/url/host.hpp"

#include "core/hex/hex.hpp"

#include <unicode/uidna.h>

#include <array>
#include <optional>
#include <vector>

#include "core/url/percent.hpp"

namespace pollux::url::detail {
namespace {

using webhost::fail;
using webhost::Result;

// Keeps empty parts and returns at least one part even for empty text, so callers may use back()
// unchecked.
std::vector<std::string_view> split(std::string_view text, char sep) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    size_t at = text.find(sep, start);
    if (at == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

// One part of an IPv4 address: decimal, "0x" hexadecimal or leading-zero octal.
std::optional<uint64_t> parse_ipv4_number(std::string_view text) {
  if (text.empty()) return std::nullopt;
  unsigned radix = 10;
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    radix = 16;
  } else if (text.size() >= 2 && text[0] == '0') {
    // A lone "0" stays decimal because of the size test; "08" becomes octal and fails on the digit
    // 8.
    text.remove_prefix(1);
    radix = 8;
  }
  uint64_t value = 0;
  for (char c : text) {
    unsigned digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else return std::nullopt;
    if (digit >= radix) return std::nullopt;
    // Saturate: anything at or above 2^40 is out of range for every position anyway.
    value = value >= (uint64_t{1} << 40) ? value : value * radix + digit;
  }
  // A bare "0x" has no digits left and counts as 0.
  return value;
}

std::vector<std::string_view> ipv4_parts(std::string_view host) {
  auto parts = split(host, '.');
  // One trailing dot is allowed, so "1.2.3.4." still has four parts.
  if (parts.back().empty() && parts.size() > 1) parts.pop_back();
  return parts;
}

bool ends_in_a_number(std::string_view host) {
  auto parts = ipv4_parts(host);
  std::string_view last = parts.back();
  if (last.empty()) return false;
  // Digits alone are enough, even when they form no valid number: "a.09" must go on to fail as
  // IPv4 instead of passing as a domain.
  if (last.find_first_not_of("0123456789") == std::string_view::npos) return true;
  return parse_ipv4_number(last).has_value();
}

Result<ParsedHost> parse_ipv4(std::string_view host) {
  auto parts = ipv4_parts(host);
  if (parts.size() > 4) return fail("invalid IPv4 address");
  std::vector<uint64_t> numbers;
  for (auto part : parts) {
    auto n = parse_ipv4_number(part);
    if (!n) return fail("invalid IPv4 address");
    numbers.push_back(*n);
  }
  for (size_t i = 0; i + 1 < numbers.size(); ++i)
    if (numbers[i] > 255) return fail("invalid IPv4 address");
  // The last number fills all the bytes the earlier ones leave. With two parts the limit is 2^24,
  // so "1.256" is accepted and becomes 1.0.1.0.
  uint64_t limit = uint64_t{1} << (8 * (5 - numbers.size()));
  if (numbers.back() >= limit) return fail("invalid IPv4 address");
  uint64_t address = numbers.back();
  for (size_t i = 0; i + 1 < numbers.size(); ++i) address += numbers[i] << (8 * (3 - i));
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) {
    if (!text.empty()) text += '.';
    text += std::to_string((address >> shift) & 0xFF);
  }
  return ParsedHost{HostKind::Ipv4, text};
}

std::optional<std::array<uint16_t, 8>> parse_ipv6_pieces(std::string_view in) {
  std::array<uint16_t, 8> pieces{};
  size_t piece = 0, p = 0;
  // Index of the piece following "::", unset while none was seen. The "::" itself takes up one
  // zero piece.
  std::optional<size_t> compress;
  auto at = [&](size_t i) -> int { return i < in.size() ? static_cast<unsigned char>(in[i]) : -1; };
  auto is_digit = [](int c) { return c >= '0' && c <= '9'; };
  if (at(p) == ':') {
    if (at(p + 1) != ':') return std::nullopt;
    p += 2;
    compress = ++piece;
  }
  while (at(p) != -1) {
    if (piece == 8) return std::nullopt;
    if (at(p) == ':') {
      // A second "::" would make the number of omitted pieces ambiguous.
      if (compress) return std::nullopt;
      ++p;
      compress = ++piece;
      continue;
    }
    unsigned value = 0;
    size_t length = 0;
    while (length < 4 && at(p) != -1 && hex_value(static_cast<char>(at(p))) >= 0) {
      value = value * 16 + hex_value(static_cast<char>(at(p)));
      ++p;
      ++length;
    }
    if (at(p) == '.') {
      // An embedded IPv4 tail fills two pieces, so at most six may come before it.
      if (length == 0 || piece > 6) return std::nullopt;
      // The first number was read as hexadecimal above; step back to read it again as decimal.
      p -= length;
      int numbers_seen = 0;
      while (at(p) != -1) {
        int part = -1;
        if (numbers_seen > 0) {
          if (at(p) == '.' && numbers_seen < 4) ++p;
          else return std::nullopt;
        }
        if (!is_digit(at(p))) return std::nullopt;
        while (is_digit(at(p))) {
          int digit = at(p) - '0';
          if (part == -1) part = digit;
          else if (part == 0) return std::nullopt;
          else part = part * 10 + digit;
          if (part > 255) return std::nullopt;
          ++p;
        }
        // Two numbers share a piece, high byte first: 192 then 168 gives 0xC0A8.
        pieces[piece] = static_cast<uint16_t>(pieces[piece] * 0x100 + part);
        ++numbers_seen;
        if (numbers_seen == 2 || numbers_seen == 4) ++piece;
      }
      if (numbers_seen != 4) return std::nullopt;
      break;
    }
    if (at(p) == ':') {
      ++p;
      // A single colon at the end is an error; for "1::" the second colon is still ahead and is
      // handled at the top of the loop.
      if (at(p) == -1) return std::nullopt;
    } else if (at(p) != -1) {
      return std::nullopt;
    }
    pieces[piece++] = static_cast<uint16_t>(value);
  }
  if (compress) {
    // Moves the pieces read after "::" to the end, leaving zeros in the gap. For "::1" the value
    // sits in piece 1, so one swap carries it to piece 7.
    size_t swaps = piece - *compress;
    piece = 7;
    while (piece != 0 && swaps > 0) {
      std::swap(pieces[piece], pieces[*compress + swaps - 1]);
      --piece;
      --swaps;
    }
  } else if (piece != 8) {
    return std::nullopt;
  }
  return pieces;
}

std::string serialize_ipv6(const std::array<uint16_t, 8>& pieces) {
  // The first longest run of two or more zero pieces is written as "::".
  size_t best_start = 8, best_len = 1;
  for (size_t i = 0; i < 8;) {
    size_t j = i;
    while (j < 8 && pieces[j] == 0) ++j;
    if (j - i > best_len) best_start = i, best_len = j - i;
    i = j == i ? i + 1 : j;
  }
  std::string out = "[";
  bool ignore0 = false;
  for (size_t i = 0; i < 8; ++i) {
    if (ignore0 && pieces[i] == 0) continue;
    ignore0 = false;
    if (i == best_start) {
      // After an earlier piece its own colon is already written, so one more completes the "::".
      out += i == 0 ? "::" : ":";
      ignore0 = true;
      continue;
    }
    std::string hex;
    // Builds the digits from the lowest up, without leading zeros; the empty test makes a zero
    // piece print "0".
    for (uint16_t v = pieces[i]; v != 0 || hex.empty(); v >>= 4) hex.insert(hex.begin(), kLowerHexDigits[v & 0xF]);
    out += hex;
    if (i != 7) out += ':';
  }
  return out + "]";
}

bool is_forbidden_host_code_point(unsigned char c) {
  return c == 0 || c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == '#' || c == '/' || c == ':' ||
         c == '<' || c == '>' || c == '?' || c == '@' || c == '[' || c == '\\' || c == ']' || c == '^' ||
         c == '|';
}

// Applied after percent-decoding, so a '%' found here was itself encoded: "a%25b" decodes to "a%b"
// and is refused.
bool is_forbidden_domain_code_point(unsigned char c) {
  return is_forbidden_host_code_point(c) || c < 0x20 || c == '%' || c == 0x7F;
}

const UIDNA* uts46() {
  // Opened once and shared by all later calls. A failed open is remembered as null, which makes
  // every conversion fail.
  static const UIDNA* const idna = [] {
    UErrorCode status = U_ZERO_ERROR;
    const UIDNA* made = uidna_openUTS46(UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ | UIDNA_NONTRANSITIONAL_TO_ASCII |
                                            UIDNA_NONTRANSITIONAL_TO_UNICODE,
                                        &status);
    return U_SUCCESS(status) ? made : nullptr;
  }();
  return idna;
}

// UTS 46 ToASCII with CheckHyphens and VerifyDnsLength off, as URLs use it.
std::optional<std::string> domain_to_ascii(std::string_view domain) {
  const UIDNA* idna = uts46();
  if (idna == nullptr || domain.size() > INT32_MAX / 4) return std::nullopt;
  std::string out(domain.size() * 4 + 64, '\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    UErrorCode status = U_ZERO_ERROR;
    UIDNAInfo info = UIDNA_INFO_INITIALIZER;
    int32_t length = uidna_nameToASCII_UTF8(idna, domain.data(), static_cast<int32_t>(domain.size()), out.data(),
                                            static_cast<int32_t>(out.size()), &info, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      // ICU reports the length it needs on overflow, so the second attempt gets a buffer of that
      // size plus a terminator.
      out.assign(static_cast<size_t>(length) + 1, '\0');
      continue;
    }
    // ICU reports these label, length and hyphen errors regardless of the options, so they are
    // masked out here; any other error rejects the name.
    constexpr uint32_t kIgnored = UIDNA_ERROR_EMPTY_LABEL | UIDNA_ERROR_LABEL_TOO_LONG |
                                  UIDNA_ERROR_DOMAIN_NAME_TOO_LONG | UIDNA_ERROR_LEADING_HYPHEN |
                                  UIDNA_ERROR_TRAILING_HYPHEN | UIDNA_ERROR_HYPHEN_3_4;
    if (U_FAILURE(status) || (info.errors & ~kIgnored) != 0) return std::nullopt;
    out.resize(static_cast<size_t>(length));
    return out;
  }
  return std::nullopt;
}

}  // namespace

Result<ParsedHost> parse_special_host(std::string_view input) {
  if (!input.empty() && input.front() == '[') {
    // A lone "[" fails here too, which keeps the length in the substr() below from wrapping
    // around.
    if (input.back() != ']') return fail("invalid IPv6 address");
    auto pieces = parse_ipv6_pieces(input.substr(1, input.size() - 2));
    if (!pieces) return fail("invalid IPv6 address");
    return ParsedHost{HostKind::Ipv6, serialize_ipv6(*pieces)};
  }
  std::string decoded = percent_decode(input);
  auto ascii = domain_to_ascii(decoded);
  if (!ascii) return fail("invalid international domain name");
  // The mapping can drop characters, so input that was not empty, such as a single soft hyphen,
  // may end up empty.
  if (ascii->empty()) return fail("empty host");
  for (char c : *ascii)
    if (is_forbidden_domain_code_point(static_cast<unsigned char>(c))) return fail("invalid domain character");
  if (ends_in_a_number(*ascii)) return parse_ipv4(*ascii);
  return ParsedHost{HostKind::Domain, *ascii};
}

Result<ParsedHost> parse_opaque_host(std::string_view input) {
  if (!input.empty() && input.front() == '[') {
    if (input.back() != ']') return fail("invalid IPv6 address");
    auto pieces = parse_ipv6_pieces(input.substr(1, input.size() - 2));
    if (!pieces) return fail("invalid IPv6 address");
    return ParsedHost{HostKind::Ipv6, serialize_ipv6(*pieces)};
  }
  for (char c : input)
    if (is_forbidden_host_code_point(static_cast<unsigned char>(c))) return fail("invalid domain character");
  // An empty host is valid here, unlike in parse_special_host().
  ParsedHost host{input.empty() ? HostKind::Empty : HostKind::Opaque, {}};
  percent_encode_append(host.serialized, input, EncodeSet::C0Control);
  return host;
}

}  // namespace pollux::url::detail
