#include "cmd/login/password.hpp"

#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <istream>
#include <ostream>

#include "core/text.hpp"

namespace qm::login {
namespace {

// The terminal state to put back if the program is interrupted while echo is off.
termios g_saved{};
int g_savedFd = -1;

extern "C" void restoreAndReraise(int sig) {
  if (g_savedFd >= 0) ::tcsetattr(g_savedFd, TCSANOW, &g_saved);
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

// Turns echo off for its lifetime, restoring the terminal on every exit path.
class HiddenInput {
 public:
  explicit HiddenInput(int fd) {
    if (fd < 0 || !::isatty(fd) || ::tcgetattr(fd, &g_saved) != 0) return;
    termios quiet = g_saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    g_savedFd = fd;
    oldInt_ = std::signal(SIGINT, restoreAndReraise);
    oldTerm_ = std::signal(SIGTERM, restoreAndReraise);
    active_ = ::tcsetattr(fd, TCSANOW, &quiet) == 0;
  }
  ~HiddenInput() {
    if (g_savedFd < 0) return;
    ::tcsetattr(g_savedFd, TCSADRAIN, &g_saved);
    std::signal(SIGINT, oldInt_);
    std::signal(SIGTERM, oldTerm_);
    g_savedFd = -1;
  }
  bool active() const { return active_; }
  HiddenInput(const HiddenInput&) = delete;
  HiddenInput& operator=(const HiddenInput&) = delete;

 private:
  bool active_ = false;
  void (*oldInt_)(int) = SIG_DFL;
  void (*oldTerm_)(int) = SIG_DFL;
};

}  // namespace

std::string readPassword(const cli::Io& io) {
  std::string line;
  {
    // Echo goes off before the prompt shows, so nothing typed after it is echoed or lost.
    HiddenInput hidden(io.inFd);
    io.out << "密码: " << std::flush;
    std::getline(io.in, line);
    // The Enter key was not echoed either; end the prompt's line.
    if (hidden.active()) io.out << "\n" << std::flush;
  }
  return trim(line);
}

}  // namespace qm::login
