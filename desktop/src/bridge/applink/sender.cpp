#include "bridge/applink/sender.hpp"

#include <algorithm>

namespace pollux::applink {
namespace {

// ASCII only, whatever the process locale says.
bool is_app_id_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace

webhost::Result<std::string> app_window_id_from_label(std::string_view label) {
  if (label.size() < kAppWindowLabelPrefix.size() || !label.starts_with(kAppWindowLabelPrefix)) {
    return webhost::fail("AppLink 请求只能来自独立应用窗口");
  }
  const std::string_view app_id = label.substr(kAppWindowLabelPrefix.size());
  if (app_id.empty() || !std::all_of(app_id.begin(), app_id.end(), is_app_id_char)) {
    return webhost::fail("独立应用窗口 label 非法");
  }
  return std::string(app_id);
}

std::optional<std::string> web_origin_of(std::string_view url) {
  const auto scheme_end = url.find("://");
  if (scheme_end == std::string_view::npos) return std::nullopt;
  const std::string scheme = lower(url.substr(0, scheme_end));
  if (scheme != "http" && scheme != "https") return std::nullopt;
  std::string_view rest = url.substr(scheme_end + 3);
  rest = rest.substr(0, rest.find_first_of("/?#"));
  if (rest.find('@') != std::string_view::npos) rest = rest.substr(rest.rfind('@') + 1);
  std::string_view host = rest, port;
  const auto colon = rest.rfind(':');
  if (colon != std::string_view::npos && rest.find(']', colon) == std::string_view::npos) {
    host = rest.substr(0, colon);
    port = rest.substr(colon + 1);
  }
  if (host.empty() || !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  while (port.size() > 1 && port.front() == '0') port.remove_prefix(1);
  const bool default_port = port.empty() || (scheme == "http" && port == "80") ||
                            (scheme == "https" && port == "443");
  std::string origin = scheme + "://" + lower(host);
  if (!default_port) origin += ":" + std::string(port);
  return origin;
}

bool AppWindowOrigins::bind(const std::string& label, std::string_view url) {
  auto origin = web_origin_of(url);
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
  return found != origins_.end() && found->second == *origin;
}

}  // namespace pollux::applink
