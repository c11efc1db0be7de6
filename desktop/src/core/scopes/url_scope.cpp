/*
 * Decides whether a URL may be opened by parsing it once and testing it against deny and then
 * allow patterns. matches() splits a pattern into scheme, host, port and path and hands the host
 * and the path to glob(); scheme and port must be equal as text.
 */
#include "core/scopes/url_scope.hpp"

#include "core/url/url.hpp"

namespace pollux::scopes {
namespace {

// Matches the whole text, with '*' standing for any run of characters, including none and
// including '/'. On a mismatch it goes back to the latest star and lets it take one more
// character: for "*.com" and "a.b.com" the star first takes "a", then grows to "a.b".
bool glob(std::string_view p, std::string_view s) {
  size_t pi = 0, si = 0, star = std::string_view::npos, mark = 0;
  while (si < s.size()) {
    if (pi < p.size() && p[pi] == '*') {
      star = ++pi;
      mark = si;
    } else if (pi < p.size() && p[pi] == s[si]) {
      ++pi;
      ++si;
    } else if (star != std::string_view::npos) {
      pi = star;
      si = ++mark;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  return pi == p.size();
}

bool matches(std::string_view pattern, const pollux::url::Url& url) {
  size_t colon = pattern.find(':');
  if (colon == std::string_view::npos || pattern.substr(0, colon) != url.scheme) return false;
  std::string_view rest = pattern.substr(colon + 1);
  // For "mailto:*" the glob "*" is matched against everything after "mailto:".
  if (!rest.starts_with("//")) return glob(rest, url.href().substr(url.scheme.size() + 1));
  if (!url.has_host()) return false;
  rest.remove_prefix(2);
  size_t slash = rest.find('/');
  std::string_view authority = rest.substr(0, slash);
  std::string_view path = slash == std::string_view::npos ? "*" : rest.substr(slash);
  size_t port_colon = authority.rfind(':');
  std::string_view host = authority, port;
  // In "[::1]" the last colon lies inside the brackets, so a ']' after it means there is no port;
  // "[::1]:8080" gives port "8080".
  if (port_colon != std::string_view::npos && authority.find(']', port_colon) == std::string_view::npos) {
    host = authority.substr(0, port_colon);
    port = authority.substr(port_colon + 1);
  }
  std::string url_port = url.port ? std::to_string(*url.port) : "";
  // Query and fragment belong to the matched text: "/help" refuses "/help?x=1", while "/help*"
  // accepts it.
  std::string url_rest = url.path + (url.query ? "?" + *url.query : "") + (url.fragment ? "#" + *url.fragment : "");
  return glob(host, url.host) && port == url_port && glob(path, url_rest);
}

}  // namespace

UrlScope::UrlScope(std::vector<std::string> allow, std::vector<std::string> deny)
    : allow_(std::move(allow)), deny_(std::move(deny)) {}

bool UrlScope::allows(std::string_view text) const {
  auto url = pollux::url::parse(text);
  if (!url) return false;
  // Deny patterns come first and so win over allow patterns; a URL that matches neither list is
  // refused.
  for (const auto& d : deny_)
    if (matches(d, *url)) return false;
  for (const auto& a : allow_)
    if (matches(a, *url)) return true;
  return false;
}

}  // namespace pollux::scopes
