/*
 * Fetches the last log lines of one app from the logged-in device and prints the prettified reply.
 * The slug is settled from the arguments before the configuration is loaded, so wrong usage is
 * reported even without a login.
 */
#include "cmd/logs/logs.hpp"

#include <ostream>

#include "core/escape.hpp"
#include "device/device.hpp"

namespace qm::cmd {

cli::Exit logs(cli::Factory& f, const cli::Args& args) {
  cli::FlagSet flags("logs");
  flags.addInt("lines", 200, "行数");
  std::string slug;
  const bool slugFirst = !args.empty() && !args[0].starts_with("-");
  const cli::Args flagArgs = slugFirst ? cli::Args(args.begin() + 1, args.end()) : args;
  if (auto o = flags.parse(flagArgs, f.io.err); o != cli::FlagSet::Outcome::Ok) return cli::flagExit(o);
  if (slugFirst) slug = args[0];
  else if (!flags.rest().empty()) slug = flags.rest()[0];
  if (slug.empty()) return cli::failure("用法: qm logs <slug> [--lines N]");

  const config::Config cfg = f.config.load();
  if (!cfg.loggedIn()) return cli::failure(std::string(device::kNotLoggedIn));
  const std::string path =
      "/api/apps/" + pathSegmentEscape(slug) + "/logs?lines=" + std::to_string(flags.integer("lines"));
  auto body = device::getAuthed(f.http, path, cfg);
  if (!body) return cli::failure(body.error());
  f.io.out << device::pretty(*body) << "\n";
  return cli::success();
}

}  // namespace qm::cmd
