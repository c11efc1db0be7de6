#include "host/lan/local_address.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "host/lan/scan_plan.hpp"

namespace pollux::lan {

std::optional<Ipv4> find_local_ipv4() {
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return std::nullopt;
  sockaddr_in any{};
  any.sin_family = AF_INET;
  any.sin_addr.s_addr = htonl(INADDR_ANY);
  // Connecting a UDP socket sends nothing; it only makes the kernel pick the route and source
  // address. A documentation address (192.0.2.1) goes the default route and reaches no host.
  sockaddr_in route{};
  route.sin_family = AF_INET;
  route.sin_port = htons(80);
  ::inet_pton(AF_INET, "192.0.2.1", &route.sin_addr);
  sockaddr_storage local{};
  socklen_t local_len = sizeof local;
  const bool found =
      ::bind(fd, reinterpret_cast<const sockaddr*>(&any), sizeof any) == 0 &&
      ::connect(fd, reinterpret_cast<const sockaddr*>(&route), sizeof route) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &local_len) == 0;
  ::close(fd);
  if (!found) return std::nullopt;
  return scannable_address(local);
}

}  // namespace pollux::lan
