#pragma once
// Page origins and the URL patterns of remote grants ("https://*").
#include <optional>
#include <string>
#include <string_view>

namespace webhost::core {

// An origin or URL split into what the grant patterns look at. `port` is empty when the URL
// gives none or gives the scheme's default port.
struct PageUrl {
  std::string scheme;  // lower case
  std::string host;    // lower case
  std::string port;
  std::string path;    // everything after the authority ("" for a bare origin)
};

// Parses "scheme://host[:port][/rest]". Opaque origins ("null") and malformed text give nothing.
std::optional<PageUrl> parse_page_url(std::string_view text);

// "scheme://host[:port]" with the default port left out; nothing for opaque or bad input.
std::optional<std::string> origin_of(std::string_view url);

// A pattern such as "http://*": scheme and host are globs, the port must equal the pattern's
// port (empty when the pattern gives none), the path is a glob that defaults to "*".
class UrlPattern {
 public:
  static std::optional<UrlPattern> compile(std::string_view pattern);
  bool matches(const PageUrl& url) const;

 private:
  std::string scheme_, host_, port_, path_;
};

}  // namespace webhost::core
