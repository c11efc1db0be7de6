/*
 * Splits URLs with curl's own parser, so checks and transfers read a URL alike.
 */
#include "net/url.hpp"

#include <curl/curl.h>

#include <new>

namespace qm::net {

// Parses an absolute http(s) URL; no scheme guessing.
Result<UrlParts> parseUrl(const std::string& url) {
  CURLU* u = curl_url();
  if (!u) throw std::bad_alloc();
  UrlParts parts;
  CURLUcode rc = curl_url_set(u, CURLUPART_URL, url.c_str(), 0);
  // Copies one part out and frees curl's string; a part that is absent leaves the field empty.
  auto take = [&](CURLUPart what, std::string& into, unsigned flags) {
    char* s = nullptr;
    if (curl_url_get(u, what, &s, flags) == CURLUE_OK && s) into = s;
    curl_free(s);
  };
  if (rc == CURLUE_OK) {
    take(CURLUPART_SCHEME, parts.scheme, 0);
    take(CURLUPART_HOST, parts.host, 0);
    take(CURLUPART_PORT, parts.port, CURLU_DEFAULT_PORT);
  }
  curl_url_cleanup(u);
  if (rc != CURLUE_OK) return fail("parse \"" + url + "\": " + curl_url_strerror(rc));
  if (parts.scheme != "http" && parts.scheme != "https")
    return fail("unsupported protocol scheme \"" + parts.scheme + "\"");
  return parts;
}

bool sameOrigin(const UrlParts& a, const UrlParts& b) {
  return a.scheme == b.scheme && a.host == b.host && a.port == b.port;
}

}  // namespace qm::net
