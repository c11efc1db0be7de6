#pragma once
// The opener's URL scope: patterns such as "mailto:*" and "https://*" matched on the parsed URL.
#include <string>
#include <string_view>
#include <vector>

namespace pollux::scopes {

// "scheme:*" allows every URL of that scheme. "scheme://host[:port][/path]" takes globs ('*')
// for host and path (the path defaults to "*"); a pattern without a port allows only the
// scheme's default port, as page-origin patterns do. URLs that do not parse are refused.
class UrlScope {
 public:
  UrlScope(std::vector<std::string> allow, std::vector<std::string> deny);
  bool allows(std::string_view url) const;

 private:
  std::vector<std::string> allow_, deny_;
};

}  // namespace pollux::scopes
