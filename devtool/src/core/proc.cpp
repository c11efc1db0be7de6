/*
 * Runs a program found on PATH and waits for it, turning the way it ended into a Result. runCmd
 * resolves the name, builds the arguments and environment as owned strings with pointer arrays
 * over them, then spawns the child in the requested folder. The child's standard input is empty,
 * while its output goes wherever the tool's own does.
 */
#include "core/proc.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace qm {
namespace fs = std::filesystem;

std::optional<fs::path> lookPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  // Accepts bare names only; a name with a slash would bypass the search.
  if (!path || name.empty() || name.find('/') != std::string::npos) return std::nullopt;
  std::string entries = path;
  size_t start = 0;
  // At the last entry end equals the size, so start becomes size + 1 and the loop stops.
  while (start <= entries.size()) {
    size_t end = entries.find(':', start);
    if (end == std::string::npos) end = entries.size();
    const std::string dir = entries.substr(start, end - start);
    start = end + 1;
    // Empty and relative entries would find programs in the current folder.
    if (dir.empty() || dir[0] != '/') continue;
    const fs::path candidate = fs::path(dir) / name;
    struct stat st{};
    // The regular-file test is needed because folders can pass X_OK too.
    if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
      return candidate;
  }
  return std::nullopt;
}

namespace {

std::vector<std::string> mergedEnvironment(const std::vector<std::string>& extra) {
  std::vector<std::string> out;
  auto nameOf = [](const std::string& kv) { return kv.substr(0, kv.find('=')); };
  for (char** e = environ; e && *e; ++e) {
    std::string kv = *e;
    bool replaced = false;
    // Inherited variables that extra redefines are dropped, so the child does not see the same
    // name twice.
    for (const auto& x : extra) replaced = replaced || nameOf(x) == nameOf(kv);
    if (!replaced) out.push_back(std::move(kv));
  }
  out.insert(out.end(), extra.begin(), extra.end());
  return out;
}

// The pointers lead into items, so its strings must stay alive and unchanged while the array is
// used. The closing null marks the end for the spawn call.
std::vector<char*> cArray(std::vector<std::string>& items) {
  std::vector<char*> out;
  for (auto& s : items) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

}  // namespace

Result<void> runCmd(const std::string& name, const std::vector<std::string>& args, const fs::path& dir,
                    const std::vector<std::string>& extraEnv) {
  const auto program = lookPath(name);
  if (!program) return fail("exec: \"" + name + "\": executable file not found in $PATH");
  std::vector<std::string> argv{program->string()};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<std::string> env = mergedEnvironment(extraEnv);
  auto cArgv = cArray(argv);
  auto cEnv = cArray(env);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  // The program path is absolute, so changing folder does not affect which file runs.
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  // Pushes out buffered stdio text first, so it appears before the child's output.
  std::fflush(nullptr);
  pid_t pid = 0;
  const int rc = ::posix_spawn(&pid, program->c_str(), &actions, nullptr, cArgv.data(), cEnv.data());
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns its error code directly, so the message uses rc and not errno.
  if (rc != 0) return fail("fork/exec " + program->string() + ": " + std::strerror(rc));

  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return fail(std::string("wait: ") + std::strerror(errno));
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
  if (WIFEXITED(status)) return fail("exit status " + std::to_string(WEXITSTATUS(status)));
  // waitpid was called without options, so a child that did not exit was ended by a signal.
  return fail(std::string("signal: ") + ::strsignal(WTERMSIG(status)));
}

}  // namespace qm
