/*
 * Walks a folder tree depth first without recursion, keeping only the current folder open between
 * steps, so depth costs memory but not descriptors. Each folder is listed in full first, and
 * visitor.entry decides for each entry whether it is walked into; the chosen subfolders follow one
 * by one. The way back up goes through "..", checked against the identity kept in the parent's
 * frame, and then visitor.left is called if set.
 */
#include "host/local_files/tree_walk.hpp"

#include <dirent.h>
#include <fcntl.h>

#include <cerrno>
#include <vector>

#include "core/os_error/os_error.hpp"
#include "host/local_files/descriptor.hpp"

namespace pollux::local_files {
namespace {

struct Frame {
  std::string relative;
  std::string name;
  // Device and inode together identify the folder, whatever its name is by then.
  dev_t device;
  ino_t inode;
  std::vector<std::string> folders;  // still to walk into
  std::size_t next = 0;
};

webhost::Err<std::string> system_failure(int error_number = errno) { return webhost::fail(os_error_text(error_number)); }

// Reads a folder's listing once and hands every entry to the visitor.
webhost::Result<void> list_folder(int fd, Frame& frame, const TreeVisitor& visitor) {
  // closedir also closes the descriptor it was given, so it gets a duplicate and `fd` stays usable
  // for the stats below.
  const int listing_fd = ::dup(fd);
  if (listing_fd < 0) return system_failure();
  DIR* dir = ::fdopendir(listing_fd);
  if (!dir) {
    const int error_number = errno;
    ::close(listing_fd);
    return system_failure(error_number);
  }
  // All names are collected before the first visit, so a visitor that deletes entries cannot
  // disturb the listing.
  std::vector<std::string> names;
  for (;;) {
    // readdir returns null both at the end and on failure; only an errno cleared beforehand tells
    // them apart.
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (!entry) break;
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  const int read_error = errno;
  ::closedir(dir);
  if (read_error != 0) return system_failure(read_error);

  // Listings here carry no sizes or times, so each entry costs one stat of its own.
  for (const auto& name : names) {
    struct stat status {};
    if (::fstatat(fd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno == ENOENT) continue;  // removed since the listing
      return system_failure();
    }
    const std::string relative = frame.relative.empty() ? name : frame.relative + "/" + name;
    auto walk_into = visitor.entry(TreeEntry{fd, name, relative, status});
    if (!walk_into) return webhost::Err{walk_into.error()};
    // The stat does not follow links, so a link to a folder is not a directory here and is never
    // entered.
    if (*walk_into && S_ISDIR(status.st_mode)) frame.folders.push_back(name);
  }
  return {};
}

// Takes over `fd`: closed on failure, otherwise owned by `current`, whose previous folder is
// closed by the assignment.
webhost::Result<Frame> enter(Descriptor& current, std::string relative, std::string name, int fd) {
  struct stat status {};
  if (::fstat(fd, &status) != 0) {
    const int error_number = errno;
    ::close(fd);
    return system_failure(error_number);
  }
  current = Descriptor(fd);
  return Frame{std::move(relative), std::move(name), status.st_dev, status.st_ino, {}, 0};
}

}  // namespace

webhost::Result<void> walk_tree(int start_fd, const TreeVisitor& visitor) {
  Descriptor current;
  // Opened anew because the caller's descriptor may be O_PATH, as the one from open_local_root is,
  // and such a descriptor cannot be listed.
  const int start = ::openat(start_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (start < 0) return system_failure();
  auto first = enter(current, "", "", start);
  if (!first) return webhost::Err{first.error()};
  std::vector<Frame> frames{std::move(first).value()};
  if (auto listed = list_folder(current.get(), frames.back(), visitor); !listed) return listed;

  while (true) {
    // Fetched again each round, since push_back below may move the frames in memory.
    Frame& frame = frames.back();
    if (frame.next < frame.folders.size()) {
      std::string name = frame.folders[frame.next++];
      const int fd = ::openat(current.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (fd < 0) {
        if (errno == ENOENT) continue;
        return system_failure();
      }
      std::string relative = frame.relative.empty() ? name : frame.relative + "/" + name;
      auto child = enter(current, std::move(relative), std::move(name), fd);
      if (!child) return webhost::Err{child.error()};
      frames.push_back(std::move(child).value());
      if (auto listed = list_folder(current.get(), frames.back(), visitor); !listed) return listed;
      continue;
    }
    // The start folder is not reported to visitor.left.
    if (frames.size() == 1) return {};

    // Back up one level, and make sure it is the folder we came from.
    const int up = ::openat(current.get(), "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (up < 0) return system_failure();
    const Frame& parent = frames[frames.size() - 2];
    struct stat status {};
    // If the folder was moved during the walk, ".." leads elsewhere, and going on would let the
    // visitor act on, or even delete from, a foreign folder.
    if (::fstat(up, &status) != 0 || status.st_dev != parent.device || status.st_ino != parent.inode) {
      ::close(up);
      return system_failure(ESTALE);
    }
    current = Descriptor(up);
    // Taken out before pop_back destroys the frame that holds it.
    const std::string name = std::move(frame.name);
    frames.pop_back();
    if (visitor.left) {
      // `current` is the parent again and the child is fully walked, so the visitor can remove it
      // by name.
      if (auto left = visitor.left(current.get(), name); !left) return left;
    }
  }
}

}  // namespace pollux::local_files
