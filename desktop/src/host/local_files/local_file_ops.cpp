/*
 * Reads, writes, creates and deletes files and folders below a root. Each operation resolves root
 * and path to a target, opens the file or its parent folder with open_below, and then works
 * through that descriptor, with names relative to it. A folder renamed or swapped in between
 * therefore cannot redirect the later steps. Failures come back as error text.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

#include "core/os_error/os_error.hpp"
#include "core/white_space/white_space.hpp"
#include "host/local_files/local_files.hpp"
#include "host/local_files/local_path.hpp"
#include "host/local_files/tree_walk.hpp"

namespace pollux::local_files {
namespace {

constexpr const char* kCannotDeleteRoot = "不能删除本地根目录";

// The default argument reads errno at the call, so call this before anything else can change
// errno.
webhost::Err<std::string> system_failure(int error_number = errno) { return webhost::fail(os_error_text(error_number)); }

// write may take only part of the data, so the loop goes on from `written` until all of it is out.
webhost::Result<void> write_all(int fd, const std::vector<std::uint8_t>& data) {
  std::size_t written = 0;
  while (written < data.size()) {
    const ssize_t n = ::write(fd, data.data() + written, data.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return system_failure();
    }
    written += static_cast<std::size_t>(n);
  }
  return {};
}

// Where a write lands: the target itself, or, when the target is a link inside the root, the
// file that the link leads to. A dangling link inside the root is replaced by the file.
webhost::Result<LocalTarget> write_destination(LocalTarget target) {
  auto parent = open_below(target.root, target.parent_relative(), O_PATH | O_DIRECTORY);
  if (!parent) return webhost::Err{parent.error()};
  struct stat status {};
  // A failed stat, as for a file not yet there, also keeps the target as it is; the write itself
  // then reports any real trouble.
  if (::fstatat(parent->get(), target.name().c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(status.st_mode)) {
    return target;
  }
  // For a dangling link this gives the link's own name in its real folder, so the later rename
  // replaces the link.
  return real_target(std::move(target));
}

std::string temporary_name() {
  // One generator per thread, so concurrent writes need no lock.
  static thread_local std::mt19937_64 random{std::random_device{}()};
  // The name takes 8 + 16 + 4 characters and a NUL, 29 of the 32 bytes.
  char name[32];
  std::snprintf(name, sizeof name, ".pollux-%016llx.tmp", static_cast<unsigned long long>(random()));
  return name;
}

// Writes `data` beside the file under a fresh name and renames it over the file, so that a
// failed write never leaves a shortened file behind.
webhost::Result<void> replace_file(int folder, const std::string& name, const std::vector<std::uint8_t>& data) {
  struct stat existing {};
  // Follows links, so a link to a folder is refused below like a folder.
  const bool exists = ::fstatat(folder, name.c_str(), &existing, 0) == 0;
  if (exists && S_ISDIR(existing.st_mode)) return system_failure(EISDIR);
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 8; ++attempt) {
    temporary = temporary_name();
    // O_EXCL makes a name already taken fail with EEXIST instead of opening that file; the loop
    // then tries another name, eight at most.
    fd = ::openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return system_failure();
  }
  if (fd < 0) return system_failure(EEXIST);
  const Descriptor file(fd);
  auto written = write_all(fd, data);
  // The rename brings the temporary file's mode along, so the old permissions are copied first: a
  // 0755 script would otherwise become 0644 under a umask of 022.
  if (written && exists && ::fchmod(fd, existing.st_mode & 07777) != 0) written = system_failure();
  // Both names are in one folder, so the rename swaps the file in one step and readers see either
  // the old content or the new.
  if (written && ::renameat(folder, temporary.c_str(), folder, name.c_str()) != 0) written = system_failure();
  if (!written) ::unlinkat(folder, temporary.c_str(), 0);
  return written;
}

// Deletes bottom-up during one walk: everything but folders goes when it is listed, each subfolder
// once the walk has left it, and the top folder last.
webhost::Result<void> remove_tree(int folder, const std::string& name) {
  // O_NOFOLLOW makes this fail if the folder was swapped for a link after the caller's check.
  const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return system_failure();
  const Descriptor tree(fd);
  const TreeVisitor visitor{
      [](const TreeEntry& entry) -> webhost::Result<bool> {
        if (S_ISDIR(entry.status.st_mode)) return true;
        // An entry that someone else removed first counts as done.
        if (::unlinkat(entry.folder_fd, entry.name.c_str(), 0) != 0 && errno != ENOENT) return system_failure();
        return false;
      },
      [](int parent, const std::string& child) -> webhost::Result<void> {
        if (::unlinkat(parent, child.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT) return system_failure();
        return {};
      }};
  if (auto walked = walk_tree(tree.get(), visitor); !walked) return walked;
  // walk_tree does not report leaving its start folder, so that one is removed here.
  if (::unlinkat(folder, name.c_str(), AT_REMOVEDIR) != 0) return system_failure();
  return {};
}

}  // namespace

webhost::Result<std::vector<std::uint8_t>> local_read(const std::string& root, const std::string& path) {
  auto target = resolve_local_path(root, path);
  if (!target) return webhost::Err{target.error()};
  // O_NONBLOCK: opening a FIFO must not wait for a writer while every window waits on us.
  auto file = open_below(target->root, target->relative(), O_RDONLY | O_NONBLOCK);
  if (!file) return webhost::Err{file.error()};
  struct stat status {};
  if (::fstat(file->get(), &status) != 0) return system_failure();
  if (S_ISDIR(status.st_mode)) return system_failure(EISDIR);
  // FIFOs, sockets and devices may never end: only regular files are read.
  if (!S_ISREG(status.st_mode)) return system_failure(EINVAL);
  std::vector<std::uint8_t> bytes;
  // The size is only a hint for the allocation; reading goes on to the end of the file, even if it
  // has grown since.
  bytes.reserve(static_cast<std::size_t>(status.st_size));
  std::uint8_t buffer[65536];
  for (;;) {
    const ssize_t n = ::read(file->get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return system_failure();
    }
    if (n == 0) return bytes;
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
}

webhost::Result<void> local_write(const std::string& root, const std::string& path,
                                  const std::vector<std::uint8_t>& data) {
  auto target = resolve_local_path(root, path);
  if (!target) return webhost::Err{target.error()};
  // The root has no segments, so name() must not be called on it.
  if (target->is_root()) return system_failure(EISDIR);
  auto destination = write_destination(std::move(target).value());
  if (!destination) return webhost::Err{destination.error()};
  // Opened from the destination, whose folder may differ from the target's after a link was
  // followed.
  auto folder = open_below(destination->root, destination->parent_relative(), O_PATH | O_DIRECTORY);
  if (!folder) return webhost::Err{folder.error()};
  return replace_file(folder->get(), destination->name(), data);
}

webhost::Result<void> local_mkdir(const std::string& root, const std::string& path) {
  auto target = resolve_local_path(root, path);
  if (!target) return webhost::Err{target.error()};
  // Links are followed here, so a link to a folder below the root counts as an existing folder.
  // The root itself, opened as ".", is answered here too.
  if (auto existing = open_below(target->root, target->relative(), O_PATH); existing) {
    struct stat status {};
    if (::fstat(existing->get(), &status) != 0) return system_failure();
    return S_ISDIR(status.st_mode) ? webhost::Result<void>() : system_failure(EEXIST);
  }
  auto folder = open_below(target->root, target->parent_relative(), O_PATH | O_DIRECTORY);
  if (!folder) return webhost::Err{folder.error()};
  if (::mkdirat(folder->get(), target->name().c_str(), 0777) != 0) {
    // Someone else may have made the folder just now.
    const int error_number = errno;
    struct stat status {};
    if (error_number == EEXIST && ::fstatat(folder->get(), target->name().c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISDIR(status.st_mode)) {
      return {};
    }
    return system_failure(error_number);
  }
  return {};
}

webhost::Result<void> local_delete(const std::string& root, const std::string& path) {
  if (is_blank(path) || path == ".") return webhost::fail(kCannotDeleteRoot);
  auto target = resolve_local_path(root, path);
  if (!target) return webhost::Err{target.error()};
  // Catches other spellings of the root, such as "a/..", which resolves to no segments.
  if (target->is_root()) return webhost::fail(kCannotDeleteRoot);
  auto folder = open_below(target->root, target->parent_relative(), O_PATH | O_DIRECTORY);
  if (!folder) return webhost::Err{folder.error()};
  struct stat status {};
  if (::fstatat(folder->get(), target->name().c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
    // Deleting what is already gone succeeds, but a missing parent folder has already failed in
    // resolve_local_path.
    return errno == ENOENT ? webhost::Result<void>() : system_failure();
  }
  // A link is removed as a link, never what it leads to.
  if (S_ISDIR(status.st_mode)) return remove_tree(folder->get(), target->name());
  if (::unlinkat(folder->get(), target->name().c_str(), 0) != 0) return system_failure();
  return {};
}

}  // namespace pollux::local_files
