/*
 * Compiles command grants into allow and deny lists per command, then checks calls against them.
 * Building stops at the first URL pattern that does not compile, so an authority exists only with
 * all its patterns ready. A check works out once whether the origin is the app's own or a remote
 * page, then tests that against the entries. A call that no allow entry matches is refused.
 */
#include "core/command_authority.hpp"

#include <algorithm>

#include "core/glob.hpp"

namespace webhost::core {

std::string not_allowed_text(std::string_view command) {
  return "Command " + std::string(command) + " not allowed by ACL";
}

std::string not_found_text(std::string_view command) {
  return "Command " + std::string(command) + " not found";
}

Result<CommandAuthority> CommandAuthority::build(std::span<const CommandGrant> grants,
                                                 std::string app_origin) {
  CommandAuthority authority;
  authority.app_origin_ = std::move(app_origin);
  auto convert = [](const GrantEntry& g) -> Result<Entry> {
    Entry e;
    e.local = g.context == GrantEntry::Context::Local;
    e.windows = g.windows;
    // Only remote entries get a pattern; `matches` relies on this when it dereferences `pattern`
    // for entries that are not local.
    if (!e.local) {
      e.pattern = UrlPattern::compile(g.url_pattern);
      if (!e.pattern) return fail("invalid URL pattern in grants: " + g.url_pattern);
    }
    return e;
  };
  for (const auto& grant : grants) {
    // Several grants for one command add to the same lists, so a deny in one also overrides an
    // allow in another.
    Rules& rules = authority.rules_[grant.command];
    for (const auto& g : grant.allow) {
      auto e = convert(g);
      if (!e) return fail(e.error());
      rules.allow.push_back(std::move(*e));
    }
    for (const auto& g : grant.deny) {
      auto e = convert(g);
      if (!e) return fail(e.error());
      rules.deny.push_back(std::move(*e));
    }
  }
  return authority;
}

bool CommandAuthority::matches(const Entry& entry, std::string_view label, bool local,
                               const std::optional<PageUrl>& remote) {
  bool context = entry.local ? local : (remote && entry.pattern->matches(*remote));
  if (!context) return false;
  // An entry with an empty window list matches no window.
  return std::any_of(entry.windows.begin(), entry.windows.end(),
                     [&](const std::string& glob) { return glob_match(glob, label); });
}

Result<void> CommandAuthority::check(std::string_view command, std::string_view window_label,
                                     std::string_view origin) const {
  auto it = rules_.find(std::string(command));
  // A command without grants gets the same text as a denied one, so the answer does not tell the
  // two apart.
  if (it == rules_.end() || window_label.empty()) return fail(not_allowed_text(command));
  bool local = origin == app_origin_;
  // "null" (opaque) and unparsable origins are neither local nor any remote page.
  std::optional<PageUrl> remote = local ? std::nullopt : parse_page_url(origin);
  auto hit = [&](const Entry& e) { return matches(e, window_label, local, remote); };
  const Rules& rules = it->second;
  if (std::any_of(rules.deny.begin(), rules.deny.end(), hit)) return fail(not_allowed_text(command));
  if (std::any_of(rules.allow.begin(), rules.allow.end(), hit)) return {};
  return fail(not_allowed_text(command));
}

}  // namespace webhost::core
