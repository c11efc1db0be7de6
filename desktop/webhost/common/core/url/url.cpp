/*
 * Turns absolute URL text into a Url and writes it back as text. parse cleans the input, takes the
 * scheme, then cuts off the fragment and the query, so that authority and path remain. The scheme
 * is settled first because it decides whether backslashes separate, which host parser runs, which
 * encode set the query gets and which port is left out. The first failure ends the parse with its
 * message, and the partly filled Url is dropped.
 */
#include "core/url/url.hpp"

#include <algorithm>
#include <vector>

#include "core/url/host.hpp"
#include "core/url/percent.hpp"

namespace pollux::url {
namespace {

using detail::EncodeSet;
using detail::percent_encode_append;
using webhost::fail;
using webhost::Result;

bool is_c0_or_space(char c) { return static_cast<unsigned char>(c) <= 0x20; }
bool is_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
char to_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Leading and trailing C0 controls and spaces go; tabs and newlines anywhere go.
std::string clean_input(std::string_view input) {
  while (!input.empty() && is_c0_or_space(input.front())) input.remove_prefix(1);
  while (!input.empty() && is_c0_or_space(input.back())) input.remove_suffix(1);
  std::string out;
  out.reserve(input.size());
  for (char c : input)
    if (c != '\t' && c != '\n' && c != '\r') out += c;
  return out;
}

std::optional<std::string> take_scheme(std::string_view& rest) {
  if (rest.empty() || !is_alpha(rest.front())) return std::nullopt;
  size_t i = 1;
  while (i < rest.size() && (is_alpha(rest[i]) || is_digit(rest[i]) || rest[i] == '+' || rest[i] == '-' || rest[i] == '.'))
    ++i;
  if (i >= rest.size() || rest[i] != ':') return std::nullopt;
  std::string scheme;
  for (char c : rest.substr(0, i)) scheme += to_lower(c);
  rest.remove_prefix(i + 1);
  return scheme;
}

bool is_separator(char c, bool special) { return c == '/' || (special && c == '\\'); }

bool is_single_dot(std::string_view s) { return s == "." || s == "%2e" || s == "%2E"; }

// An escaped dot counts as a dot, with the hex digit in either case, so "%2E." climbs a level just
// as ".." does.
bool is_double_dot(std::string_view s) {
  std::string lower;
  for (char c : s) lower += to_lower(c);
  return lower == ".." || lower == ".%2e" || lower == "%2e." || lower == "%2e%2e";
}

// A path that begins with a separator (or is empty), split into segments with dot segments applied.
std::string parse_path(std::string_view input, bool special) {
  // A special URL has at least the path "/"; other schemes may have an empty one.
  if (input.empty()) return special ? "/" : "";
  if (is_separator(input.front(), special)) input.remove_prefix(1);
  std::vector<std::string> segments;
  size_t start = 0;
  for (;;) {
    size_t end = start;
    while (end < input.size() && !is_separator(input[end], special)) ++end;
    std::string_view segment = input.substr(start, end - start);
    bool last = end >= input.size();
    if (is_double_dot(segment)) {
      // At the root there is nothing to pop, so surplus ".." segments have no effect. A dot
      // segment at the end leaves an empty segment, which keeps the trailing slash: "/a/b/.."
      // gives "/a/" and "/a/b/../c" gives "/a/c".
      if (!segments.empty()) segments.pop_back();
      if (last) segments.emplace_back();
    } else if (is_single_dot(segment)) {
      if (last) segments.emplace_back();
    } else {
      std::string encoded;
      percent_encode_append(encoded, segment, EncodeSet::Path);
      segments.push_back(std::move(encoded));
    }
    if (last) break;
    start = end + 1;
  }
  std::string path;
  for (const auto& s : segments) path += "/" + s;
  return path;
}

Result<std::optional<uint16_t>> parse_port(std::string_view text, std::string_view scheme) {
  if (text.empty()) return std::optional<uint16_t>{};
  uint32_t value = 0;
  for (char c : text) {
    if (!is_digit(c)) return fail("invalid port number");
    value = value * 10 + static_cast<uint32_t>(c - '0');
    // Tested after each digit, so value is at most 655359 here and a long run of digits cannot
    // overflow it.
    if (value > 65535) return fail("invalid port number");
  }
  auto port = static_cast<uint16_t>(value);
  if (default_port(scheme) == port) return std::optional<uint16_t>{};
  return std::optional<uint16_t>{port};
}

// userinfo@host:port, with the host parsed by the scheme's rules.
Result<void> parse_authority(std::string_view authority, Url& url) {
  bool special = url.special();
  // The last '@' splits, so an earlier one belongs to the userinfo and is encoded: "a@b@c" gives
  // the user name "a%40b" and the host "c".
  size_t at = authority.rfind('@');
  if (at != std::string_view::npos) {
    std::string_view userinfo = authority.substr(0, at);
    // The first ':' ends the user name; later ones go into the password as "%3A". Without a colon,
    // substr up to npos takes the whole text as user name.
    size_t colon = userinfo.find(':');
    percent_encode_append(url.username, userinfo.substr(0, colon), EncodeSet::Userinfo);
    if (colon != std::string_view::npos)
      percent_encode_append(url.password, userinfo.substr(colon + 1), EncodeSet::Userinfo);
    authority.remove_prefix(at + 1);
  }
  // The port colon is the first one outside brackets.
  size_t colon = std::string_view::npos;
  // Colons inside an IPv6 literal must not count: in "[::1]:80" the one before 80 is found.
  bool in_brackets = false;
  for (size_t i = 0; i < authority.size(); ++i) {
    if (authority[i] == '[') in_brackets = true;
    if (authority[i] == ']') in_brackets = false;
    if (authority[i] == ':' && !in_brackets) {
      colon = i;
      break;
    }
  }
  std::string_view host = authority.substr(0, colon);
  if (url.scheme == "file") {
    if (colon != std::string_view::npos || at != std::string_view::npos) return fail("invalid file host");
    url.host_kind = HostKind::Empty;
    if (host.empty()) return {};
    auto parsed = detail::parse_special_host(host);
    if (!parsed) return fail(parsed.error());
    if (parsed->serialized != "localhost") {
      url.host_kind = parsed->kind;
      url.host = parsed->serialized;
    }
    return {};
  }
  if (host.empty() && (special || at != std::string_view::npos || colon != std::string_view::npos))
    return fail("empty host");
  auto parsed = special ? detail::parse_special_host(host) : detail::parse_opaque_host(host);
  if (!parsed) return fail(parsed.error());
  url.host_kind = parsed->kind;
  url.host = std::move(parsed->serialized);
  if (colon != std::string_view::npos) {
    auto port = parse_port(authority.substr(colon + 1), url.scheme);
    if (!port) return fail(port.error());
    url.port = *port;
  }
  return {};
}

}  // namespace

bool is_special_scheme(std::string_view scheme) {
  return scheme == "http" || scheme == "https" || scheme == "ws" || scheme == "wss" || scheme == "ftp" ||
         scheme == "file";
}

std::optional<uint16_t> default_port(std::string_view scheme) {
  if (scheme == "http" || scheme == "ws") return 80;
  if (scheme == "https" || scheme == "wss") return 443;
  if (scheme == "ftp") return 21;
  return std::nullopt;
}

bool Url::special() const { return is_special_scheme(scheme); }

std::optional<uint16_t> Url::effective_port() const { return port ? port : default_port(scheme); }

std::string Url::href() const {
  std::string out = scheme + ":";
  if (has_host()) {
    out += "//";
    if (!username.empty() || !password.empty()) {
      out += username;
      if (!password.empty()) out += ":" + password;
      out += "@";
    }
    out += host;
    if (port) out += ":" + std::to_string(*port);
  } else if (path.starts_with("//")) {
    // Without this, a path such as "//b" would be read as an authority when the text is parsed
    // again. parse_path removes the "/." as a dot segment.
    out += "/.";
  }
  out += path;
  if (query) out += "?" + *query;
  if (fragment) out += "#" + *fragment;
  return out;
}

std::string Url::origin() const {
  if (scheme == "file" || !special()) return "null";
  std::string out = scheme + "://" + host;
  if (port) out += ":" + std::to_string(*port);
  return out;
}

std::optional<std::string> origin_of(std::string_view text) {
  auto url = parse(text);
  if (!url || url->host.empty() || url->scheme == "file") return std::nullopt;
  std::string host = url->host;
  // ASCII letters are folded in this copy, so that origins differing in letter case come out
  // equal; Url::host keeps what the host parser gave.
  if (url->host_kind == HostKind::Opaque) {
    for (char& c : host) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  std::string out = url->scheme + "://" + host;
  if (url->port) out += ":" + std::to_string(*url->port);
  return out;
}

Result<Url> parse(std::string_view input) {
  std::string cleaned = clean_input(input);
  std::string_view rest = cleaned;
  auto scheme = take_scheme(rest);
  if (!scheme) return fail("relative URL without a base");
  Url url;
  url.scheme = std::move(*scheme);
  bool special = url.special();

  // The fragment goes first because a '?' after '#' belongs to it: "a:b#c?d" has the fragment
  // "c?d" and no query.
  size_t hash = rest.find('#');
  if (hash != std::string_view::npos) {
    url.fragment.emplace();
    percent_encode_append(*url.fragment, rest.substr(hash + 1), EncodeSet::Fragment);
    rest = rest.substr(0, hash);
  }
  size_t question = rest.find('?');
  if (question != std::string_view::npos) {
    url.query.emplace();
    percent_encode_append(*url.query, rest.substr(question + 1), special ? EncodeSet::SpecialQuery : EncodeSet::Query);
    rest = rest.substr(0, question);
  }

  bool has_authority;
  if (special && url.scheme != "file") {
    // "http:example.com", "http:\\\\example.com" and the like all have an authority.
    while (!rest.empty() && is_separator(rest.front(), true)) rest.remove_prefix(1);
    has_authority = true;
  } else {
    has_authority = rest.size() >= 2 && is_separator(rest[0], special) && is_separator(rest[1], special);
    if (has_authority) rest.remove_prefix(2);
  }

  if (has_authority) {
    size_t end = 0;
    while (end < rest.size() && !is_separator(rest[end], special)) ++end;
    auto authority = parse_authority(rest.substr(0, end), url);
    if (!authority) return fail(authority.error());
    url.path = parse_path(rest.substr(end), special);
  } else if (special || (!rest.empty() && rest.front() == '/')) {
    url.path = parse_path(rest, special);
  } else {
    // An opaque path is not split, and its dot segments and spaces stay; control and non-ASCII
    // bytes are encoded.
    percent_encode_append(url.path, rest, EncodeSet::C0Control);
  }
  // Covers file URLs that never reached parse_authority, so that has_host() holds for them too.
  if (url.scheme == "file" && url.host_kind == HostKind::None) url.host_kind = HostKind::Empty;
  return url;
}

}  // namespace pollux::url
