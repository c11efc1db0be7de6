#pragma once
// Host objects that pages hold by id (images, open files): plug-ins add them, pages use the id
// in later calls and release it with plugin:resources|close. The framework registers the one
// table of the process as application state: `app.state<webhost::Resources>()`. Thread-safe.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <typeindex>
#include <utility>
#include <vector>

namespace webhost {

// An RGBA image, 8 bits per channel, rows from the top.
struct Image {
  std::vector<std::uint8_t> rgba;
  int width = 0, height = 0;
};

class Resources {
 public:
  template <class T>
  std::uint64_t add(std::shared_ptr<T> value) {
    std::lock_guard lock(mutex_);
    std::uint64_t rid = next_++;
    items_.emplace(rid, Item{typeid(T), std::move(value)});
    return rid;
  }
  // Empty when the id is unknown, closed, or names another kind of object.
  template <class T>
  std::shared_ptr<T> get(std::uint64_t rid) const {
    std::lock_guard lock(mutex_);
    auto it = items_.find(rid);
    if (it == items_.end() || it->second.type != typeid(T)) return nullptr;
    return std::static_pointer_cast<T>(it->second.value);
  }
  // The object is released once no call still uses it (an open file closes its descriptor).
  bool close(std::uint64_t rid) {
    std::shared_ptr<void> released;
    std::lock_guard lock(mutex_);
    auto it = items_.find(rid);
    if (it == items_.end()) return false;
    released = std::move(it->second.value);
    items_.erase(it);
    return true;
  }

 private:
  struct Item {
    std::type_index type;
    std::shared_ptr<void> value;
  };
  mutable std::mutex mutex_;
  std::uint64_t next_ = 1;
  std::map<std::uint64_t, Item> items_;
};

}  // namespace webhost
