/*
 * Picks a command from the first argument, runs it with the arguments after its name and turns its
 * Exit into the returned status. Help and the two-word `dev push` are handled before the table
 * lookup. A command can return its failure text, which finish then prints in one style.
 */
#include "cli/dispatch.hpp"

#include <functional>
#include <map>
#include <ostream>

#include "cli/usage.hpp"
#include "cmd/appmgr/appmgr.hpp"
#include "cmd/init/init.hpp"
#include "cmd/login/login.hpp"
#include "cmd/logs/logs.hpp"
#include "cmd/publish/publish.hpp"
#include "cmd/push/push.hpp"
#include "cmd/status/status.hpp"
#include "cmd/trace/trace.hpp"
#include "cmd/whoami/whoami.hpp"

namespace qm::cli {
namespace {

using Command = std::function<Exit(Factory&, const Args&)>;

// Built on the first call and kept for later ones; whoami takes no arguments, so its lambda drops
// them.
const std::map<std::string, Command>& commands() {
  static const std::map<std::string, Command> table = {
      {"login", cmd::login},
      {"init", cmd::init},
      {"appmgr", cmd::appmgr},
      {"status", cmd::status},
      {"logs", cmd::logs},
      {"push", cmd::push},
      {"publish", cmd::publish},
      {"trace", cmd::trace},
      {"whoami", [](Factory& f, const Args&) { return cmd::whoami(f); }},
  };
  return table;
}

// An Exit from flagExit has an empty message, as FlagSet::parse has already written the reason, so
// just its status is passed on.
int finish(Factory& f, const Exit& e) {
  if (e.status == 1 && !e.message.empty()) f.io.err << "✗ " << e.message << "\n" << std::flush;
  return e.status;
}

}  // namespace

int dispatch(Factory& f, const Args& args) {
  if (args.empty()) {
    f.io.out << kUsage;
    return 1;
  }
  const std::string& name = args[0];
  if (name == "-h" || name == "help" || name == "--help") {
    f.io.out << kUsage;
    return 0;
  }
  if (name == "dev") {
    // Two words are dropped: `dev push x` calls push with `x`.
    if (args.size() >= 2 && args[1] == "push") return finish(f, cmd::push(f, Args(args.begin() + 2, args.end())));
    f.io.out << kUsage;
    return 1;
  }
  auto it = commands().find(name);
  if (it == commands().end()) {
    f.io.err << "未知命令: " << name << "\n\n" << std::flush;
    f.io.out << kUsage;
    return 1;
  }
  return finish(f, it->second(f, Args(args.begin() + 1, args.end())));
}

}  // namespace qm::cli
