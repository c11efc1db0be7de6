#pragma once
// Decides whether a command may run for a page: by the calling window's label and the
// calling frame's origin, deny entries first, then allow entries.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/url_pattern.hpp"
#include "webhost/config.hpp"
#include "webhost/result.hpp"

namespace webhost::core {

inline constexpr std::string_view kAppOrigin = "pollux://localhost";

class CommandAuthority {
 public:
  // Fails when a URL pattern of the grants does not compile.
  static Result<CommandAuthority> build(std::span<const CommandGrant> grants,
                                        std::string app_origin = std::string(kAppOrigin));

  // Ok, or the refusal text "Command {} not allowed by ACL".
  Result<void> check(std::string_view command, std::string_view window_label,
                     std::string_view origin) const;

  const std::string& app_origin() const { return app_origin_; }

 private:
  struct Entry {
    bool local = true;
    std::optional<UrlPattern> pattern;
    std::vector<std::string> windows;
  };
  struct Rules {
    std::vector<Entry> allow, deny;
  };
  static bool matches(const Entry& entry, std::string_view label, bool local,
                      const std::optional<PageUrl>& remote);

  std::string app_origin_;
  std::unordered_map<std::string, Rules> rules_;
};

std::string not_allowed_text(std::string_view command);
std::string not_found_text(std::string_view command);

}  // namespace webhost::core
