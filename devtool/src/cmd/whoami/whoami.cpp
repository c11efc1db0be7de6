/*
 * Prints one line of saved login state, reporting whether a token is kept without showing the
 * token itself.
 */
#include "cmd/whoami/whoami.hpp"

#include <ostream>

namespace qm::cmd {

cli::Exit whoami(cli::Factory& f) {
  const config::Config c = f.config.load();
  f.io.out << "device=" << c.device << " user=" << c.user << " logged_in=" << (c.token.empty() ? "false" : "true")
           << "\n";
  return cli::success();
}

}  // namespace qm::cmd
