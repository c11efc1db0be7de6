/*
 * Keeps page listeners in one list behind a mutex and builds the script that delivers an event to
 * one of them. Registration yields an id that removal needs, and `targets` picks the listeners
 * whose entries the script builder turns into calls on the page bridge.
 */
#include "core/event_hub.hpp"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

namespace webhost::core {

bool is_valid_event_name(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '/' || c == ':' || c == '_';
  });
}

std::uint64_t EventHub::listen(std::string window_label, std::string event, std::uint64_t callback) {
  std::lock_guard lock(mutex_);
  // Ids rise from 1 under the lock and are not reused after removal, so a stale id cannot remove a
  // newer listener.
  std::uint64_t id = next_id_++;
  listeners_.push_back({id, std::move(window_label), std::move(event), callback});
  return id;
}

void EventHub::unlisten(std::string_view window_label, std::uint64_t id) {
  std::lock_guard lock(mutex_);
  // Both id and label must match, so one window cannot remove another's listener; an unknown id
  // changes nothing.
  std::erase_if(listeners_, [&](const Listener& l) { return l.id == id && l.window_label == window_label; });
}

std::vector<Listener> EventHub::targets(std::string_view event,
                                        std::optional<std::string_view> window_label) const {
  std::lock_guard lock(mutex_);
  // Copies are returned so that callers can work without the lock; a listener may already be gone
  // by the time its copy is used.
  std::vector<Listener> out;
  for (const auto& l : listeners_) {
    if (l.event == event && (!window_label || l.window_label == *window_label)) out.push_back(l);
  }
  return out;
}

void EventHub::forget_window(std::string_view window_label) {
  std::lock_guard lock(mutex_);
  std::erase_if(listeners_, [&](const Listener& l) { return l.window_label == window_label; });
}

std::string event_delivery_script(const Listener& listener, std::string_view payload_json) {
  // JSON is valid script source; the event name was validated and is quoted by the JSON writer.
  std::string event = nlohmann::json(listener.event).dump();
  // The payload goes in unquoted and must already be JSON text. A page without the bridge ignores
  // the script.
  return "(function(){var b=window.__POLLUX_BRIDGE__;if(b)b.runCallback(" +
         std::to_string(listener.callback) + ",{event:" + event + ",id:" + std::to_string(listener.id) +
         ",payload:" + std::string(payload_json) + "});})();";
}

}  // namespace webhost::core
