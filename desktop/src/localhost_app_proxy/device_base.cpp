/*
 * Accepts a device address only when the text equals the spelling rebuilt from its parsed host and
 * the host is a private IPv4 address. Parsing comes first, since both later checks work on the
 * parsed host.
 */
#include "localhost_app_proxy/device_base.hpp"

#include <array>
#include <charconv>

namespace pollux::ops_proxy {
namespace {

constexpr std::string_view kDevicePort = "8080";

// The four octets of a serialized IPv4 host ("192.168.1.20").
std::optional<std::array<int, 4>> octets_of(std::string_view host) {
  std::array<int, 4> out{};
  const char* p = host.data();
  const char* end = host.data() + host.size();
  for (int i = 0; i < 4; ++i) {
    if (i > 0) {
      if (p == end || *p != '.') return std::nullopt;
      ++p;
    }
    // from_chars stops at the first character that is not a digit, which must then be the dot or
    // the end. A piece with no number fails.
    auto [next, ec] = std::from_chars(p, end, out[i]);
    if (ec != std::errc{}) return std::nullopt;
    p = next;
  }
  if (p != end) return std::nullopt;
  return out;
}

bool is_private(const std::array<int, 4>& a) {
  return a[0] == 10 || (a[0] == 172 && a[1] >= 16 && a[1] <= 31) || (a[0] == 192 && a[1] == 168);
}

}  // namespace

std::optional<url::Url> validate_device_base(std::string_view text) {
  auto parsed = url::parse(text);
  if (!parsed || parsed->host_kind != url::HostKind::Ipv4) return std::nullopt;
  // Only the one spelling: no other port, path, user, query, fragment or address form.
  const std::string exact = "http://" + parsed->host + ":" + std::string(kDevicePort);
  if (text != exact && text != exact + "/") return std::nullopt;
  auto octets = octets_of(parsed->host);
  if (!octets || !is_private(*octets)) return std::nullopt;
  return std::move(*parsed);
}

std::string canonical_device_base(const url::Url& base) {
  std::string href = base.href();
  while (href.ends_with('/')) href.pop_back();
  return href;
}

}  // namespace pollux::ops_proxy
