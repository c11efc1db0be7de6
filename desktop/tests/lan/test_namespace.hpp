#pragma once
// A private network namespace for whole-scan tests: the scan sees only what the test built.
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

namespace pollux::lan::testing {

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

// The PC at 10.77.0.10/24 with its internet route through a link nobody answers on, so every
// other host of the /24 stays silent. `device_hosts` are host numbers given to this machine
// too (on lo), where fake devices can listen.
// False when the system cannot build it.
inline bool build_test_lan(const std::vector<int>& device_hosts) {
  bool built = run_ip({"link", "set", "lo", "up"}) &&
               run_ip({"link", "add", "pc0", "type", "veth", "peer", "name", "gw0"}) &&
               run_ip({"addr", "add", "10.77.0.10/24", "dev", "pc0"}) && run_ip({"link", "set", "pc0", "up"}) &&
               run_ip({"link", "set", "gw0", "up"}) && run_ip({"route", "add", "default", "via", "10.77.0.1"});
  for (int h : device_hosts) {
    built = built && run_ip({"addr", "add", "10.77.0." + std::to_string(h) + "/32", "dev", "lo"});
  }
  return built;
}

}  // namespace pollux::lan::testing
