/*
 * Matches by recursion, trying for each star every stretch it may cover, shortest first, until the
 * rest of the pattern fits the rest of the path.
 */
#include "core/scopes/path_glob.hpp"

namespace pollux::scopes {
namespace {

bool match_from(std::string_view p, std::string_view s) {
  if (p.empty()) return s.empty();
  if (p.starts_with("**")) {
    for (size_t i = 0; i <= s.size(); ++i)
      if (match_from(p.substr(2), s.substr(i))) return true;
    return false;
  }
  if (p.front() == '*') {
    for (size_t i = 0; i <= s.size(); ++i) {
      if (match_from(p.substr(1), s.substr(i))) return true;
      if (i < s.size() && s[i] == '/') return false;
    }
    return false;
  }
  if (s.empty() || (p.front() == '?' ? s.front() == '/' : p.front() != s.front())) return false;
  return match_from(p.substr(1), s.substr(1));
}

}  // namespace

bool path_glob_match(std::string_view pattern, std::string_view path) {
  if (pattern.ends_with("/**") && path == pattern.substr(0, pattern.size() - 3)) return true;
  return match_from(pattern, path);
}

}  // namespace pollux::scopes
