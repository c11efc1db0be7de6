#pragma once
// A WHATWG-style URL parser for absolute URLs: the special schemes (http, https, ws, wss, ftp,
// file) get the standard host handling (IPv4 number forms, IPv6, IDNA via UTS 46, forbidden
// code points, default ports, dot segments); other schemes are split into scheme, an optional
// opaque authority, path, query and fragment so that callers can identify and refuse them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "webhost/result.hpp"

namespace pollux::url {

enum class HostKind { None, Domain, Ipv4, Ipv6, Opaque, Empty };

struct Url {
  std::string scheme;  // lower case, without ':'
  std::string username, password;
  HostKind host_kind = HostKind::None;
  std::string host;              // serialized: "example.com", "127.0.0.1", "[::1]"
  std::optional<uint16_t> port;  // none when absent or equal to the scheme's default
  std::string path;              // "/a/b" or, without a host, an opaque path ("a@b.c")
  std::optional<std::string> query;     // without '?'
  std::optional<std::string> fragment;  // without '#'

  bool special() const;
  bool has_host() const { return host_kind != HostKind::None; }
  // The port in effect: the explicit one, else the scheme's default, else none.
  std::optional<uint16_t> effective_port() const;
  std::string href() const;
  // "scheme://host[:port]" for http(s)/ws(s)/ftp; "null" for every other URL.
  std::string origin() const;
};

// Parses an absolute URL; the error is a short English description ("empty host", ...).
webhost::Result<Url> parse(std::string_view input);

// The one origin parser. "scheme://host[:port]" of any URL with a host, the scheme's default
// port left out, custom schemes included ("pollux://localhost", as the engine reports the
// origin of such pages); nothing for URLs without a host, file URLs and text that is no URL.
std::optional<std::string> origin_of(std::string_view text);

std::optional<uint16_t> default_port(std::string_view scheme);
bool is_special_scheme(std::string_view scheme);

}  // namespace pollux::url
