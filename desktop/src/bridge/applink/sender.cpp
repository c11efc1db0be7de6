/*
 * Derives an app id from a window label and keeps, per label, the web origin that window was
 * opened with. Both bind and allows pass their text through web_origin_of, so the stored and the
 * reported origin are compared in one normal form. A label must be bound before allows can accept
 * it.
 */
#include "bridge/applink/sender.hpp"

#include <algorithm>

#include "core/url/url.hpp"

namespace pollux::applink {
namespace {

// ASCII only, whatever the process locale says.
bool is_app_id_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

}  // namespace

webhost::Result<std::string> app_window_id_from_label(std::string_view label) {
  if (label.size() < kAppWindowLabelPrefix.size() || !label.starts_with(kAppWindowLabelPrefix)) {
    return webhost::fail("AppLink 请求只能来自独立应用窗口");
  }
  const std::string_view app_id = label.substr(kAppWindowLabelPrefix.size());
  // "app-webview-notes_1" gives "notes_1"; the bare prefix and "app-webview-a/b" are refused.
  if (app_id.empty() || !std::all_of(app_id.begin(), app_id.end(), is_app_id_char)) {
    return webhost::fail("独立应用窗口 label 非法");
  }
  return std::string(app_id);
}

std::optional<std::string> web_origin_of(std::string_view url) {
  const auto parsed = url::parse(url);
  if (!parsed || (parsed->scheme != "http" && parsed->scheme != "https")) return std::nullopt;
  return url::origin_of(url);
}

bool AppWindowOrigins::bind(const std::string& label, std::string_view url) {
  auto origin = web_origin_of(url);
  // A URL without an http(s) origin leaves an earlier binding of the label untouched.
  if (!origin) return false;
  std::lock_guard lock(mutex_);
  origins_[label] = std::move(*origin);
  return true;
}

bool AppWindowOrigins::allows(const std::string& label, std::string_view caller_origin) const {
  const auto origin = web_origin_of(caller_origin);
  if (!origin) return false;
  std::lock_guard lock(mutex_);
  const auto found = origins_.find(label);
  // An unbound label is refused, as is an origin that differs only in scheme or port.
  return found != origins_.end() && found->second == *origin;
}

}  // namespace pollux::applink
