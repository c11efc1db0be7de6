#pragma once
// Host objects that page script holds by number (images, open files) until it closes them.
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace webhost::plugins {

class Resource {
 public:
  virtual ~Resource() = default;
};

struct ImageResource : Resource {
  std::vector<std::uint8_t> rgba;
  int width = 0, height = 0;
};

struct FileResource : Resource {
  explicit FileResource(int descriptor) : fd(descriptor) {}
  ~FileResource() override;
  int fd;
};

class ResourceTable {
 public:
  std::uint32_t add(std::shared_ptr<Resource> resource);
  bool close(std::uint32_t rid);

  template <class T>
  std::shared_ptr<T> get(std::uint32_t rid) const {
    std::lock_guard lock(mutex_);
    auto it = items_.find(rid);
    return it == items_.end() ? nullptr : std::dynamic_pointer_cast<T>(it->second);
  }

 private:
  mutable std::mutex mutex_;
  std::uint32_t next_ = 1;
  std::unordered_map<std::uint32_t, std::shared_ptr<Resource>> items_;
};

// The one table shared by the plug-ins of this process.
ResourceTable& resources();

}  // namespace webhost::plugins
