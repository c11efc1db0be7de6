// The password prompt on a terminal: typed characters are not echoed.
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// What the terminal shows within the wait; empty when nothing came.
std::string readOnce(int fd, int waitMs) {
  char buf[4096];
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, waitMs) <= 0) return "";
  ssize_t n = ::read(fd, buf, sizeof buf);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : "";
}

TEST(PasswordPrompt, TerminalInputIsNotEchoed) {
  int master = -1;
  std::string home = (std::filesystem::temp_directory_path() / "qm-tty-XXXXXX").string();
  ASSERT_NE(::mkdtemp(home.data()), nullptr);
  pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
  if (pid < 0) {
    std::filesystem::remove_all(home);
    GTEST_SKIP() << "no pseudo-terminal available";
  }
  if (pid == 0) {
    ::setenv("HOME", home.c_str(), 1);
    // Port 1 on loopback is closed: the login fails after the password is read.
    ::execl(QM_BIN_PATH, "qm", "login", "--device", "http://127.0.0.1:1", "--user", "u", nullptr);
    ::_exit(127);
  }
  std::string seen;
  while (seen.find("密码: ") == std::string::npos) {
    std::string chunk = readOnce(master, 10000);
    ASSERT_FALSE(chunk.empty()) << "no prompt; got: " << seen;
    seen += chunk;
  }
  const std::string typed = "hunter2-secret\n";
  ASSERT_EQ(::write(master, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
  int status = 0;
  std::string rest;
  while (::waitpid(pid, &status, WNOHANG) == 0) rest += readOnce(master, 100);
  for (std::string more; !(more = readOnce(master, 50)).empty();) rest += more;
  ::close(master);
  EXPECT_EQ(rest.find("hunter2"), std::string::npos) << rest;
  EXPECT_NE(rest.find("✗ 登录失败: POST"), std::string::npos) << rest;
  std::filesystem::remove_all(home);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

}  // namespace
