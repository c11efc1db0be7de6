/*
 * Adds a folder to the PATH through one line in a shell profile, written once. The folder is
 * checked and quoted into that line, the profile is searched for an identical one, and the line is
 * appended when none is found.
 */
#include "host/cli_install/profile_line.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include "core/os_error/os_error.hpp"

namespace pollux::cli_install {

using webhost::fail;
using webhost::Result;

std::string posix_quote(std::string_view text) {
  std::string out = "'";
  for (char c : text) {
    // Nothing can be escaped inside single quotes, so the run is closed, an escaped quote added
    // and a new run opened.
    if (c == '\'') out += "'\\''";
    else out += c;
  }
  return out + "'";
}

Result<std::string> profile_path_line(std::string_view dir) {
  if (dir.find('\0') != std::string_view::npos || dir.find('\n') != std::string_view::npos ||
      dir.find('\r') != std::string_view::npos)
    return fail("folder name holds a NUL or a line break");
  return "export PATH=\"$PATH\":" + posix_quote(dir) + "  # added by Quillmar: qm developer tool";
}

Result<void> ensure_profile_line(const std::filesystem::path& profile, std::string_view dir) {
  auto line = profile_path_line(dir);
  if (!line) return fail(line.error());
  std::string content;
  if (std::ifstream in{profile, std::ios::binary}) {
    std::stringstream text;
    text << in.rdbuf();
    content = text.str();
  }
  std::istringstream lines(content);
  // Whole lines are compared, so changing the marker text would append a second line to existing
  // profiles.
  for (std::string existing; std::getline(lines, existing);)
    if (existing == *line) return {};
  int fd = ::open(profile.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return fail(os_error_text(errno));
  // Without this line feed, an unfinished last line would merge with the export.
  std::string text = (content.empty() || content.back() == '\n' ? "" : "\n") + *line + "\n";
  ssize_t n = ::write(fd, text.data(), text.size());
  // Saved before close, which may overwrite errno.
  int error = n < 0 ? errno : 0;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) return fail(os_error_text(error));
  if (static_cast<size_t>(n) != text.size()) return fail("short write");
  return {};
}

}  // namespace pollux::cli_install
