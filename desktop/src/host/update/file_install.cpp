/*
 * Writes a build to disk in one of two ways: over an existing file, or as a new file in a fresh
 * private folder. Both go through the same write loop and report failures as the text of errno,
 * which is therefore read or saved before another system call can change it.
 */
#include "host/update/file_install.hpp"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/os_error/os_error.hpp"

namespace pollux::update {
namespace {

webhost::Err<std::string> system_error() { return webhost::fail(os_error_text(errno)); }

// Loops because write may accept only part: if 4 of 10 bytes go through, the next call starts at
// offset 4 with 6 left. On false, errno holds the reason.
bool write_all(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A zero return sets no errno, so one is supplied for the caller's error text.
      if (n == 0) errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Best effort: the rename has already happened by now, so a failure here is not reported.
void sync_folder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

webhost::Result<void> replace_file_atomically(const std::filesystem::path& target,
                                              std::span<const std::uint8_t> bytes) {
  struct stat target_stat {};
  if (::stat(target.c_str(), &target_stat) != 0) return system_error();
  // The same folder keeps both names on one file system, which rename requires. mkostemp fills in
  // the X's in place, so temp then holds the real name.
  std::string temp = (target.parent_path() / ("." + target.filename().string() + ".update-XXXXXX")).string();
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return system_error();
  // mkostemp creates the file with mode 0600, hence the fchmod; the mask drops the file type bits,
  // so 0100755 becomes 0755. The contents are synced before the rename so that the new name does
  // not point at unwritten data after a crash.
  const bool written = write_all(fd, bytes) && ::fchmod(fd, target_stat.st_mode & 07777) == 0 && ::fsync(fd) == 0;
  const int saved = errno;
  if (::close(fd) != 0 && written) {
    const int close_error = errno;
    ::unlink(temp.c_str());
    return webhost::fail(os_error_text(close_error));
  }
  if (!written) {
    ::unlink(temp.c_str());
    return webhost::fail(os_error_text(saved));
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    const int rename_error = errno;
    ::unlink(temp.c_str());
    return webhost::fail(os_error_text(rename_error));
  }
  sync_folder(target.parent_path());
  return {};
}

webhost::Result<std::filesystem::path> write_installer_file(const std::filesystem::path& temp_dir,
                                                            const std::string& product_name,
                                                            const std::string& version,
                                                            const std::string& extension,
                                                            std::span<const std::uint8_t> bytes) {
  std::string folder = (temp_dir / (product_name + "-" + version + "-updater-XXXXXX")).string();
  if (::mkdtemp(folder.data()) == nullptr) return system_error();  // mode 0700, never an existing one
  const std::filesystem::path file = std::filesystem::path(folder) / (product_name + "-" + version + "-installer" + extension);
  // O_EXCL and O_NOFOLLOW make the open fail rather than reuse a file or follow a link already at
  // that name.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return system_error();
  const bool written = write_all(fd, bytes);
  const int saved = errno;
  if (::close(fd) != 0 && written) return system_error();
  if (!written) return webhost::fail(os_error_text(saved));
  return file;
}

}  // namespace pollux::update
