/*
 * Rejects a malformed request before any of it reaches curl, checking the URL, then the method,
 * then each header; the first problem found is the one reported.
 */
#include <cstring>

#include "core/text.hpp"
#include "net/http.hpp"
#include "net/url.hpp"

namespace qm::net {
namespace {

// RFC 9110 token characters.
bool isToken(const std::string& s) {
  if (s.empty()) return false;
  for (unsigned char c : s) {
    const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!alnum && !std::strchr("!#$%&'*+-.^_`|~", c)) return false;
  }
  return true;
}

// CR or LF would end the header line early and start another; NUL would cut short the C string
// given to curl.
bool isSafeHeaderValue(const std::string& s) {
  for (unsigned char c : s)
    if (c == '\r' || c == '\n' || c == '\0') return false;
  return true;
}

}  // namespace

Result<void> checkRequest(const Request& r) {
  if (auto parts = parseUrl(r.url); !parts) return Error{parts.error()};
  if (!isToken(r.method)) return fail("invalid method " + quote(r.method));
  for (const auto& [k, v] : r.headers)
    if (!isToken(k) || !isSafeHeaderValue(v)) return fail("invalid header field value for " + quote(k));
  return {};
}

}  // namespace qm::net
