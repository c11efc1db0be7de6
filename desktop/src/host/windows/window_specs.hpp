#pragma once
// Labels, addresses and window settings of the topic and in-app browser windows.
#include <string>
#include <string_view>

#include "webhost/app.hpp"
#include "webhost/result.hpp"

namespace pollux::windows {

// The topic id's letters and digits in the Unicode sense (Alphabetic, or Nd/Nl/No), in order.
std::string filter_topic_id(std::string_view topic_id);
std::string topic_label(std::string_view topic_id);  // "topic-" + filtered id
std::string topic_page(std::string_view topic_id);   // "index.html?topic=<id as given>&popup=1"

// Only texts that begin exactly with "http://" or "https://" may be opened as outside pages.
webhost::Result<void> check_web_address(std::string_view url);

webhost::WindowSpec topic_window_spec(std::string_view topic_id);
webhost::WindowSpec browser_window_spec(const std::string& href, bool bare);

}  // namespace pollux::windows
