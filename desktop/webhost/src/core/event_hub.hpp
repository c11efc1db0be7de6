#pragma once
// Who listens to which host event: page listeners by window label, event name and the
// page's callback id. Thread-safe.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace webhost::core {

// Event names are limited to letters, digits and "-", "/", ":", "_".
bool is_valid_event_name(std::string_view name);

struct Listener {
  std::uint64_t id = 0;
  std::string window_label;
  std::string event;
  std::uint64_t callback = 0;  // page-side callback id
};

class EventHub {
 public:
  std::uint64_t listen(std::string window_label, std::string event, std::uint64_t callback);
  void unlisten(std::string_view window_label, std::uint64_t id);
  // Listeners of `event`, in registration order; only those of `window_label` when given.
  std::vector<Listener> targets(std::string_view event,
                                std::optional<std::string_view> window_label) const;
  // A window's page went away (closed or navigated): its listeners go too.
  void forget_window(std::string_view window_label);

 private:
  mutable std::mutex mutex_;
  std::uint64_t next_id_ = 1;
  std::vector<Listener> listeners_;
};

// The script that hands one event to one page listener.
std::string event_delivery_script(const Listener& listener, std::string_view payload_json);

}  // namespace webhost::core
