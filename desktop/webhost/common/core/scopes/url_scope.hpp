#pragma once
// The opener's URL scope: patterns such as "mailto:*" and "https://*" matched on the parsed URL.
#include <string>
#include <string_view>
#include <vector>

namespace pollux::scopes {

// Patterns are globs ('*' matches any run of characters) over the URL as the parser writes
// it back, so "https://*" allows every https address and "mailto:*" every mail address,
// whatever the spelling of the input. Texts that do not parse as URLs are refused.
class UrlScope {
 public:
  UrlScope(std::vector<std::string> allow, std::vector<std::string> deny);
  bool allows(std::string_view url) const;

 private:
  std::vector<std::string> allow_, deny_;
};

}  // namespace pollux::scopes
