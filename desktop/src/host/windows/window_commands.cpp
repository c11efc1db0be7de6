/*
 * Opens topic and browser windows and hands outside links to a callback. Each window command
 * builds a spec first, then uses its label to decide between reusing a window and creating one.
 * Every call on the app goes through the main thread, and the worker waits there for the answer,
 * which is why the lambdas can capture locals by reference.
 */
#include "host/windows/window_commands.hpp"


#include "core/url/url.hpp"
#include "host/windows/window_specs.hpp"
#include "webhost/call_on_main.hpp"

namespace pollux::windows {

using webhost::fail;
using webhost::Result;

Result<void> open_topic_window(webhost::App& app, const std::string& topic_id) {
  webhost::WindowSpec spec = topic_window_spec(topic_id);
  // Look-up and creation are two steps; an existing window is focused, never reloaded.
  if (webhost::call_on_main(app, [&] { return app.has_window(spec.label); })) {
    webhost::call_on_main(app, [&] { return app.focus_window(spec.label); });
    return {};
  }
  return webhost::call_on_main(app, [&] { return app.create_window(spec); });
}

Result<void> open_browser_window(webhost::App& app, const std::string& url, std::optional<bool> bare) {
  if (auto allowed = check_web_address(url); !allowed) return allowed;
  // The prefix check ran on the raw text; from here on only the parsed, serialized address is
  // used.
  auto parsed = pollux::url::parse(url);
  if (!parsed) return fail("URL 解析失败: " + parsed.error());
  webhost::WindowSpec spec = browser_window_spec(parsed->href(), bare.value_or(false));
  if (webhost::call_on_main(app, [&] { return app.has_window(spec.label); })) {
    // An existing browser window is reused for the new address, and it is focused only once
    // navigation was accepted.
    if (!webhost::call_on_main(app, [&] { return app.navigate_window(spec.label, spec.url); }))
      return fail("failed to navigate window " + spec.label);
    webhost::call_on_main(app, [&] { return app.focus_window(spec.label); });
    return {};
  }
  return webhost::call_on_main(app, [&] { return app.create_window(spec); });
}

Result<void> open_external_url(const std::string& url, const OpenUrl& open_url) {
  if (auto allowed = check_web_address(url); !allowed) return allowed;
  return open_url(url);
}

}  // namespace pollux::windows
