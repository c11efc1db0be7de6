#pragma once
// Independent app windows: an app page of the device in a window of its own, with the app's
// token, the API base and the app-bridge library injected before the page's own scripts.
#include <optional>
#include <string>
#include <string_view>

#include "bridge/applink/broker_state.hpp"
#include "bridge/applink/sender.hpp"
#include "webhost/app.hpp"
#include "webhost/result.hpp"

namespace pollux::app_window {

// The slug's ASCII letters, digits, '-' and '_', in order; everything else is dropped.
std::string sanitize_slug(std::string_view slug);

// The token and API base assignments followed by the app-bridge library, nothing between.
std::string build_init_script(std::string_view token, const std::optional<std::string>& api_base);

// The script runs only in documents of `origin`: the engine's allow-list matches hosts alone,
// so the script itself checks the full origin (scheme, host and port) first.
std::string origin_guarded(std::string_view script, std::string_view origin);

// A new app window on `href` whose init script is `script`, kept to pages of `origin`.
webhost::WindowSpec app_window_spec(const std::string& label, const std::string& href, const std::string& origin,
                                    const std::string& script);

// `open_app_webview`. Runs on a worker thread; window operations go to the main thread.
// A new window's origin is recorded in `senders`, so only pages of that origin send AppLink.
webhost::Result<void> open_app_webview(webhost::App& app, applink::AppWindowOrigins& senders,
                                       const std::string& slug, const std::string& url,
                                       const std::string& token, const std::optional<std::string>& api_base);

// The command row's form: the AppLink senders live in the broker's shared state.
webhost::Result<void> open_app_webview_command(webhost::App& app, applink::AppLinkBrokerState& broker,
                                               const std::string& slug, const std::string& url,
                                               const std::string& token, const std::optional<std::string>& api_base);

}  // namespace pollux::app_window
