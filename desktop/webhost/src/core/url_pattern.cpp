/*
 * Cuts page URLs and grant patterns into scheme, host, port and path so that one can be tested
 * against the other. Page text goes through the pollux URL parser, while pattern text is split at
 * its delimiters, which leaves the `*` of a glob in place. UrlPattern::compile lowers scheme and
 * host and drops a default port, so that its parts have the form PageUrl documents and matches()
 * can compare them as text.
 */
#include "core/url_pattern.hpp"

#include <algorithm>
#include <cctype>

#include "core/glob.hpp"
#include "core/url/url.hpp"

namespace webhost::core {
namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  // The lambda takes an unsigned char because std::tolower is undefined for negative char values.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

std::string_view default_port(std::string_view scheme) {
  if (scheme == "http" || scheme == "ws") return "80";
  if (scheme == "https" || scheme == "wss") return "443";
  if (scheme == "ftp") return "21";
  return {};
}

// Port digits to their canonical text ("0443" -> "443"); nothing when not a port number.
std::optional<std::string> canonical_port(std::string_view digits) {
  // No digits means no port was given, which is a valid result and differs from nullopt.
  if (digits.empty()) return std::string();
  unsigned long value = 0;
  for (char c : digits) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    value = value * 10 + static_cast<unsigned long>(c - '0');
    // Tested after each digit, so a long run of digits stops here before `value` can overflow.
    if (value > 65535) return std::nullopt;
  }
  return std::to_string(value);
}

// The views point into the text given to split_url and must not outlive it.
struct Split {
  std::string_view scheme, host, port, path;
};

std::optional<Split> split_url(std::string_view text) {
  auto sep = text.find("://");
  if (sep == std::string_view::npos) return std::nullopt;
  Split s;
  s.scheme = text.substr(0, sep);
  std::string_view rest = text.substr(sep + 3);
  auto end = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, end);
  s.path = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
  if (authority.find('@') != std::string_view::npos) {
    authority = authority.substr(authority.rfind('@') + 1);
  }
  if (!authority.empty() && authority.front() == '[') {  // IPv6 literal
    auto close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    s.host = authority.substr(0, close + 1);
    std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return std::nullopt;
      s.port = after.substr(1);
    }
  } else {
    auto colon = authority.rfind(':');
    s.host = authority.substr(0, colon);
    if (colon != std::string_view::npos) s.port = authority.substr(colon + 1);
  }
  return s;
}

}  // namespace

std::optional<PageUrl> parse_page_url(std::string_view text) {
  auto origin = pollux::url::origin_of(text);
  auto url = pollux::url::parse(text);
  if (!origin || !url) return std::nullopt;
  PageUrl page;
  page.scheme = url->scheme;
  page.host = lower(url->host);
  page.port = url->port ? std::to_string(*url->port) : std::string();
  page.path = url->path + (url->query ? "?" + *url->query : "") + (url->fragment ? "#" + *url->fragment : "");
  return page;
}

std::optional<std::string> origin_of(std::string_view url) { return pollux::url::origin_of(url); }

std::optional<UrlPattern> UrlPattern::compile(std::string_view pattern) {
  auto s = split_url(pattern);
  if (!s || s->scheme.empty() || s->host.empty()) return std::nullopt;
  UrlPattern p;
  p.scheme_ = lower(s->scheme);
  p.host_ = lower(s->host);
  auto port = canonical_port(s->port);
  if (!port) return std::nullopt;
  p.port_ = *port == default_port(p.scheme_) ? std::string() : *port;
  p.path_ = s->path.empty() ? "*" : std::string(s->path);
  return p;
}

bool UrlPattern::matches(const PageUrl& url) const {
  // An empty page path counts as "/", so a bare origin still matches a pattern that ends in "/".
  return glob_match(scheme_, url.scheme) && glob_match(host_, url.host) && port_ == url.port &&
         glob_match(path_, url.path.empty() ? "/" : url.path);
}

}  // namespace webhost::core
