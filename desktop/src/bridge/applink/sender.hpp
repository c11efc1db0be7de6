#pragma once
// Who may send AppLink requests: the app id in an app window's label, and the origin each app
// window was opened with (a site the window navigates to must not act as the app).
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "webhost/result.hpp"

namespace pollux::applink {

inline constexpr std::string_view kAppWindowLabelPrefix = "app-webview-";

// The app id after "app-webview-", or the refusal text.
webhost::Result<std::string> app_window_id_from_label(std::string_view label);

// "scheme://host[:port]" of an http(s) URL, lower-cased, the default port left out; nothing
// for any other text. Also normalises an origin the engine reported.
std::optional<std::string> web_origin_of(std::string_view url);

class AppWindowOrigins {
 public:
  // Records the origin of the URL an app window is opened with (replacing an earlier one);
  // false when the URL has no http(s) origin.
  bool bind(const std::string& label, std::string_view url);
  // True only when the window has a recorded origin and `caller_origin` is that origin.
  bool allows(const std::string& label, std::string_view caller_origin) const;

 private:
  mutable std::mutex mutex_;
  std::unordered_map<std::string, std::string> origins_;
};

}  // namespace pollux::applink
