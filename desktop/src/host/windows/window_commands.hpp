#pragma once
// `open_topic_window`, `open_browser_window` (tasks: called on a worker thread) and
// `open_external_url` (main thread).
#include <functional>
#include <optional>
#include <string>

#include "webhost/app.hpp"
#include "webhost/result.hpp"

namespace pollux::windows {

// Opens a URL with the system's default program.
using OpenUrl = std::function<webhost::Result<void>(const std::string& url)>;

webhost::Result<void> open_topic_window(webhost::App& app, const std::string& topic_id);
webhost::Result<void> open_browser_window(webhost::App& app, const std::string& url, std::optional<bool> bare);
webhost::Result<void> open_external_url(const std::string& url, const OpenUrl& open_url);

}  // namespace pollux::windows
