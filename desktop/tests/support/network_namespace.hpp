#pragma once
// Private network namespaces for tests: whatever a test reaches there, it built itself.
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

namespace test_support {

// Moves the calling thread (and the threads and processes it starts later) into a new, empty
// network namespace. False when the system does not allow it (no privilege).
inline bool enter_new_network_namespace() { return ::unshare(CLONE_NEWNET) == 0; }

// Runs `ip` with `args`; false when it could not run or failed (for example without veth support).
inline bool run_ip(std::vector<std::string> args) {
  args.insert(args.begin(), "ip");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawnp(&pid, "ip", nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace test_support
