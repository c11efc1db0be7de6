/*
 * Opens one window per sanitized slug, or steers the one already open to a new address. The
 * address is checked and parsed first, the label is derived from the slug, and window operations
 * are then handed to the main thread. A new window gets an init script carrying the token, API
 * base and bridge library, wrapped in an origin check. Its label is also bound to its address in
 * the AppLink senders, which later decide whether a request from that window is accepted.
 */
#include "bridge/app_window/app_window.hpp"

#include <memory>

#include "bridge/app_library/app_bridge_library.hpp"
#include "core/json_text.hpp"
#include "core/url/url.hpp"
#include "host/windows/window_specs.hpp"
#include "webhost/call_on_main.hpp"

namespace pollux::app_window {

using webhost::fail;
using webhost::Result;

namespace {

constexpr std::string_view kLabelPrefix = "app-webview-";

bool is_slug_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}


}  // namespace

std::string sanitize_slug(std::string_view slug) {
  std::string out;
  for (char c : slug) {
    if (is_slug_char(c)) out.push_back(c);
  }
  return out;
}

std::string build_init_script(std::string_view token, const std::optional<std::string>& api_base) {
  std::string script = "window.__QUILLMAR_APP_TOKEN__=";
  core::append_json_string(script, token);
  script += ";window.__QUILLMAR_API_BASE__=";
  // A missing API base is written as an empty JSON string, so the page finds a string there either
  // way.
  core::append_json_string(script, api_base.value_or(""));
  script += app_library::app_bridge_library();
  return script;
}

std::string origin_guarded(std::string_view script, std::string_view origin) {
  std::string guarded = "if(location.origin===";
  // Written as a JSON string so that quotes or backslashes in the origin cannot end the literal
  // early.
  core::append_json_string(guarded, origin);
  guarded += "){";
  guarded += script;
  guarded += "}\n";
  return guarded;
}

webhost::WindowSpec app_window_spec(const std::string& label, const std::string& href, const std::string& origin,
                                    const std::string& script) {
  webhost::WindowSpec spec;
  spec.label = label;
  spec.url = href;
  spec.local = false;
  spec.title = "";
  spec.width = 1100, spec.height = 800, spec.min_width = 640, spec.min_height = 480;
  spec.init_scripts = {origin_guarded(script, origin)};
  spec.script_origin = origin;
  return spec;
}

Result<void> open_app_webview(webhost::App& app, applink::AppWindowOrigins& senders, const std::string& slug,
                              const std::string& url, const std::string& token,
                              const std::optional<std::string>& api_base) {
  // The check's own error goes back unchanged, before any window is looked up or touched.
  if (auto allowed = windows::check_web_address(url); !allowed) return allowed;
  auto parsed = pollux::url::parse(url);
  if (!parsed) return fail("URL 解析失败: " + parsed.error());
  const std::string app_id = sanitize_slug(slug);
  // A slug made up only of dropped characters would leave the bare prefix as a label, so it is
  // refused.
  if (app_id.empty()) return fail("slug 非法");
  // The slug "my app!" becomes "myapp" and gives the label "app-webview-myapp".
  const std::string label = std::string(kLabelPrefix) + app_id;
  // Navigation, creation and binding all use this parsed form, not the raw argument, so they agree
  // on the address.
  const std::string href = parsed->href();

  // Look-up and creation are two steps; a window opened meanwhile makes creation fail.
  if (webhost::call_on_main(app, [&] { return app.has_window(label); })) {
    // The window keeps the token, API base and origin it was created with.
    if (!webhost::call_on_main(app, [&] { return app.navigate_window(label, href); })) {
      return fail("failed to navigate window " + label);
    }
    // Whatever focusing yields is dropped; once the navigation has succeeded the command reports
    // success.
    webhost::call_on_main(app, [&] { return app.focus_window(label); });
    return {};
  }
  const std::string origin = parsed->origin();
  webhost::WindowSpec spec = app_window_spec(label, href, origin, build_init_script(token, api_base));
  // Bound on the main thread right after creation, before the page can call anything; a
  // creation that lost a race must not rebind the window that won it.
  return webhost::call_on_main(app, [&]() -> Result<void> {
    auto created = app.create_window(spec);
    if (created) senders.bind(label, href);
    return created;
  });
}

Result<void> open_app_webview_command(webhost::App& app, applink::AppLinkBrokerState& broker,
                                      const std::string& slug, const std::string& url, const std::string& token,
                                      const std::optional<std::string>& api_base) {
  return open_app_webview(app, broker.origins, slug, url, token, api_base);
}

}  // namespace pollux::app_window
