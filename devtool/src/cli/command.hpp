#pragma once
// What every command gets (I/O, the HTTP client, the configuration store) and
// how it ends (an exit status and, for failures, the message after "✗ ").
#include <iosfwd>
#include <string>
#include <vector>

#include "cli/flags.hpp"
#include "config/config.hpp"
#include "net/http.hpp"

namespace qm::cli {

struct Io {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
  int inFd = -1;  // standard input's descriptor, for hidden password input; -1 when not a file
};

struct Factory {
  Io io;
  net::Client& http;
  config::Store& config;
};

struct Exit {
  int status = 0;
  std::string message;  // printed as "✗ message" when status is 1
};

inline Exit success() { return {}; }
inline Exit failure(std::string message) { return {1, std::move(message)}; }
inline Exit flagExit(FlagSet::Outcome o) { return {FlagSet::exitStatus(o), {}}; }

using Args = std::vector<std::string>;

}  // namespace qm::cli
