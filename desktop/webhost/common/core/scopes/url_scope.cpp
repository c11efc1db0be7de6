/*
 * Checks a URL against deny globs and then allow globs, using the text the parser writes back; a
 * deny match wins, and a URL that no pattern matches is refused.
 */
#include "core/scopes/url_scope.hpp"

#include "core/url/url.hpp"

namespace pollux::scopes {
namespace {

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
      // On a mismatch the latest star takes one more character and matching resumes after it;
      // earlier stars need no second try, so no recursion is needed.
      pi = star;
      si = ++mark;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  return pi == p.size();
}

}  // namespace

UrlScope::UrlScope(std::vector<std::string> allow, std::vector<std::string> deny)
    : allow_(std::move(allow)), deny_(std::move(deny)) {}

bool UrlScope::allows(std::string_view text) const {
  auto url = pollux::url::parse(text);
  if (!url) return false;
  std::string href = url->href();
  for (const auto& d : deny_)
    if (glob(d, href)) return false;
  for (const auto& a : allow_)
    if (glob(a, href)) return true;
  return false;
}

}  // namespace pollux::scopes
