/*
 * Decides from the request target and the first Host value alone whether a request may be
 * forwarded, and returns the path and query to send on. The checks form a chain: the first one
 * that fails returns nullopt, so the caller cannot tell one refusal from another. Decoding serves
 * only to judge the first piece below the folder; the path handed on is the received text, never a
 * decoded or normalised one.
 */
#include "localhost_app_proxy/route.hpp"

#include <array>

#include "core/url/percent.hpp"
#include "core/utf8/utf8.hpp"
#include "localhost_app_proxy/headers.hpp"
#include "localhost_app_proxy/token.hpp"

namespace pollux::ops_proxy {
namespace {


std::string ascii_lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// Judges the decoded text, so "%61pi/x" and "API/x" are refused like "api/x", while "apix" and an
// empty sub-path pass.
bool first_piece_allowed(std::string_view sub_path) {
  const std::string decoded = url::detail::percent_decode(sub_path);
  // A NUL may end the device's own reading of the path early, so "api%00" could reach "api".
  if (!is_valid_utf8(decoded) || decoded.find('\0') != std::string::npos) return false;
  // The device may match its paths without regard to case.
  const std::string first = ascii_lower(std::string_view(decoded).substr(0, decoded.find('/')));
  return first != "api" && first != "cap";
}

// Looks for an encoded dot, slash, backslash or percent sign in either letter case. "%25" is among
// them because decoding "%252e" twice would yield a dot.
bool has_encoded_separator(std::string_view path) {
  const std::string lower = ascii_lower(path);
  for (std::string_view bad : {"%2e", "%2f", "%5c", "%25"}) {
    if (lower.find(bad) != std::string::npos) return true;
  }
  return false;
}

}  // namespace

bool has_dot_segment(std::string_view path) {
  size_t start = 0;
  for (;;) {
    const size_t slash = path.find('/', start);
    const std::string_view segment = path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
    if (segment == "." || segment == "..") return true;
    if (slash == std::string_view::npos) return false;
    start = slash + 1;
  }
}

std::optional<OpsSupportRoute> match_ops_support_route(std::string_view target,
                                                       std::optional<std::string_view> first_host,
                                                       std::string_view host, std::string_view token) {
  // Origin form only; a fragment is never part of a request target.
  if (!target.starts_with('/') || target.find('#') != std::string_view::npos) return std::nullopt;
  if (!first_host || !is_visible_header_value(*first_host) || *first_host != host) return std::nullopt;

  const size_t question = target.find('?');
  const std::string_view path = target.substr(0, question);
  // The length test also keeps the substr for `rest` in range: "/abc" against a 64-digit token
  // stops here.
  if (path.size() < 1 + token.size() || !same_token(path.substr(1, token.size()), token)) return std::nullopt;
  const std::string_view rest = path.substr(1 + token.size());
  if (!rest.starts_with(kOpsSupportFolder)) return std::nullopt;
  if (!first_piece_allowed(rest.substr(kOpsSupportFolder.size()))) return std::nullopt;
  if (rest.find('\\') != std::string_view::npos || rest.find("//") != std::string_view::npos) return std::nullopt;
  if (has_encoded_separator(rest) || has_dot_segment(rest)) return std::nullopt;

  OpsSupportRoute route{std::string(rest), std::nullopt};
  if (question != std::string_view::npos) route.query = std::string(target.substr(question + 1));
  return route;
}

}  // namespace pollux::ops_proxy
