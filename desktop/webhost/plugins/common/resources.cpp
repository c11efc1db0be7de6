/*
 * Keeps shared objects under ids that count up from 1, with a mutex around each table access; a
 * file's descriptor closes when its last shared_ptr goes.
 */
#include "common/resources.hpp"

#include <unistd.h>

namespace webhost::plugins {

FileResource::~FileResource() {
  if (fd >= 0) ::close(fd);
}

std::uint32_t ResourceTable::add(std::shared_ptr<Resource> resource) {
  std::lock_guard lock(mutex_);
  std::uint32_t rid = next_++;
  items_.emplace(rid, std::move(resource));
  return rid;
}

bool ResourceTable::close(std::uint32_t rid) {
  std::lock_guard lock(mutex_);
  return items_.erase(rid) > 0;
}

ResourceTable& resources() {
  static ResourceTable table;
  return table;
}

}  // namespace webhost::plugins
