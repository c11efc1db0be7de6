/*
 * Decodes calendar data, writes it to a private file in the temp folder and has the system open
 * it. import_ics runs these steps in order and stops at the first failure, adding its own prefix
 * to the reason. Progress goes to the diagnostics stream.
 */
#include "host/calendar/import_ics.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/os_error/os_error.hpp"
#include "host/calendar/ics_file_name.hpp"
#include "host/calendar/strict_base64.hpp"

namespace pollux::calendar {

using webhost::fail;
using webhost::Result;

Result<void> write_private_file(const std::filesystem::path& path, std::string_view data) {
  // O_NOFOLLOW refuses a link as the last path component, and O_NONBLOCK keeps a FIFO without a
  // reader from hanging the call. O_TRUNC is left out because the owner is not known yet. The mode
  // applies only to a newly created file, hence the later fchmod.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
  if (fd < 0) return fail(os_error_text(errno));
  struct stat info {};
  int error = ::fstat(fd, &info) != 0 ? errno : 0;
  // Checked on the open descriptor, not the path, so the file examined is the one written.
  if (error == 0 && (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid())) error = EPERM;
  // Truncate only once the file is known to be ours.
  if (error == 0 && (::fchmod(fd, 0600) != 0 || ::ftruncate(fd, 0) != 0)) error = errno;
  // write() may take only part of the data; the rest is sent in the next round, and an interrupted
  // call is repeated.
  while (error == 0 && !data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno != EINTR) error = errno;
    if (n > 0) data.remove_prefix(static_cast<size_t>(n));
  }
  // Closing can report a late write error, but an earlier error is kept as the reason.
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) return fail(os_error_text(error));
  return {};
}

Result<std::string> import_ics(std::string_view data_b64, std::string_view filename, const ImportIcsDeps& deps) {
  deps.diagnostics << "[import_ics] invoked filename=" << filename << " b64_len=" << data_b64.size() << "\n";
  // Decoding comes first, so bad input creates no file.
  auto bytes = decode_strict_base64(data_b64);
  if (!bytes) return fail("ICS base64 解码失败: " + bytes.error());
  std::filesystem::path path = deps.temp_dir / ics_file_name(filename);
  auto written =
      write_private_file(path, {reinterpret_cast<const char*>(bytes->data()), bytes->size()});
  if (!written) return fail("写 ICS 失败: " + written.error());
  std::string answer = lossy_utf8(path.native());
  deps.diagnostics << "[import_ics] wrote " << answer << ", opening\u2026\n";
  auto opened = deps.open_path(path.string());
  if (!opened) {
    deps.diagnostics << "[import_ics] open_path FAILED: " << opened.error() << "\n";
    return fail("打开日历失败: " + opened.error());
  }
  deps.diagnostics << "[import_ics] open_path OK\n";
  deps.diagnostics.flush();
  return answer;
}

}  // namespace pollux::calendar
