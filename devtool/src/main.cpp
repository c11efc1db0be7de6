// qm: the developer command-line tool. Wires the real I/O, HTTP client and
// configuration store, then dispatches on the first argument.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>

#include "cli/dispatch.hpp"

int main(int argc, char** argv) {
  // Unbuffered, so our lines and those of child programs keep their order.
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  try {
    auto http = qm::net::makeCurlClient([](const char* name) {
      const char* v = std::getenv(name);
      return std::string(v ? v : "");
    });
    qm::config::Store store(qm::config::userHome);
    qm::cli::Factory factory{{std::cin, std::cout, std::cerr, 0}, *http, store};
    return qm::cli::dispatch(factory, qm::cli::Args(argv + 1, argv + argc));
  } catch (const std::exception& e) {
    std::cerr << "✗ internal error: " << e.what() << "\n";
    return 1;
  }
}
