/*
 * Fetches the status of one app from the logged-in device and prints the reply reformatted,
 * without interpreting its fields.
 */
#include "cmd/status/status.hpp"

#include <ostream>

#include "core/escape.hpp"
#include "device/device.hpp"

namespace qm::cmd {

cli::Exit status(cli::Factory& f, const cli::Args& args) {
  if (args.empty()) return cli::failure("用法: qm status <slug>");
  const config::Config cfg = f.config.load();
  if (!cfg.loggedIn()) return cli::failure(std::string(device::kNotLoggedIn));
  // Escaping keeps the argument within one path segment, even if it contains a slash.
  auto body = device::getAuthed(f.http, "/api/apps/" + pathSegmentEscape(args[0]) + "/status", cfg);
  if (!body) return cli::failure(body.error());
  f.io.out << device::pretty(*body) << "\n";
  return cli::success();
}

}  // namespace qm::cmd
