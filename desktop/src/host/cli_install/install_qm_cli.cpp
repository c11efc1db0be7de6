/*
 * Copies the bundled qm program into a per-user folder and tries to make that folder reachable
 * through PATH. install_qm_cli checks the source, creates the folder, copies, and then looks at
 * PATH; failures up to the copy are errors, while trouble with PATH only changes the hint.
 * copy_executable does the file work on raw descriptors.
 */
#include "host/cli_install/install_qm_cli.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "core/os_error/os_error.hpp"
#include "host/cli_install/path_list.hpp"
#include "host/cli_install/profile_line.hpp"

namespace pollux::cli_install {

using webhost::fail;
using webhost::Result;

namespace {

// Closes the descriptor on each early return; a negative value means there is nothing to close.
struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

// Copies in place (truncating the target), so a running copy of the target gives ETXTBSY.
Result<void> copy_executable(const std::filesystem::path& from, const std::filesystem::path& to) {
  Fd in{::open(from.c_str(), O_RDONLY | O_CLOEXEC)};
  if (in.fd < 0) return fail(os_error_text(errno));
  Fd out{::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0755)};
  if (out.fd < 0) return fail(os_error_text(errno));
  char buffer[1 << 16];
  for (;;) {
    ssize_t n = ::read(in.fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(os_error_text(errno));
    if (n == 0) break;
    // A write may be short, so the loop goes on from the bytes already written until the whole
    // block is out.
    for (ssize_t done = 0; done < n;) {
      ssize_t w = ::write(out.fd, buffer + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) return fail(os_error_text(errno));
      done += w;
    }
  }
  // The mode given to open is reduced by the umask and ignored for an existing file, so the
  // execute bits are set explicitly.
  if (::fchmod(out.fd, 0755) != 0) return fail(os_error_text(errno));
  int fd = out.fd;
  // Ownership is taken from the guard first, otherwise its destructor would close the same number
  // a second time. Closing by hand is needed to see an error that appears only then.
  out.fd = -1;
  if (::close(fd) != 0) return fail(os_error_text(errno));
  return {};
}

}  // namespace

std::filesystem::path install_dir(const UserEnv& env) {
  std::filesystem::path base;
  // A relative or empty data_home is ignored. "/data" gives "/data/Quillmar/bin"; without it, a
  // home of "/home/u" gives "/home/u/.local/share/Quillmar/bin".
  if (std::filesystem::path(env.data_home).is_absolute()) base = env.data_home;
  else if (!env.home.empty()) base = std::filesystem::path(env.home) / ".local" / "share";
  return base / "Quillmar" / "bin";
}

Result<CliInstallResult> install_qm_cli(const InstallContext& context) {
  if (context.resource_dir.empty()) return fail("定位内置 qm 失败: unknown program folder");
  std::filesystem::path source = context.resource_dir / "resources" / "qm";
  struct stat info {};
  // Tested before any folder is created, so a package without the program leaves nothing behind.
  if (::stat(source.c_str(), &info) != 0) return fail("安装包内未找到 qm: " + lossy_utf8(source.native()));

  std::filesystem::path dir = install_dir(context.env);
  std::string dir_text = lossy_utf8(dir.native());
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  // An existing folder is not an error, which lets the install be repeated.
  if (error || !std::filesystem::is_directory(dir)) return fail("无法创建目录 " + dir_text);

  std::filesystem::path target = dir / "qm";
  std::string target_text = lossy_utf8(target.native());
  auto copied = copy_executable(source, target);
  if (!copied) return fail("写入 " + target_text + " 失败: " + copied.error());

  // Filled in for the case where the folder is already on PATH; otherwise on_path and the hint are
  // replaced below.
  CliInstallResult result{target_text, dir_text, true, "终端里直接输入 qm 即可。"};
  if (path_contains_dir(context.path_env, dir.native())) return result;
  // Login shells read ~/.profile; the running process's PATH is left alone, so a later call
  // takes this branch again and finds the line already there.
  bool added = !context.env.home.empty() &&
               ensure_profile_line(std::filesystem::path(context.env.home) / ".profile", dir.native()).ok();
  // The program is installed by now, so a missing home or a profile that could not be changed
  // still returns success, with a hint to add the folder by hand.
  result.on_path = added;
  result.hint = added ? "已把安装目录加入 PATH —— 请【重开终端】后直接输入 qm。" : "请手动把 " + dir_text + " 加入 PATH。";
  return result;
}

}  // namespace pollux::cli_install
