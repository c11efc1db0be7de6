#pragma once
// A loopback TCP server that plays one LAN host: accepts connections on a given address and
// port and runs a scripted behaviour on each.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace pollux::lan::testing {

class FakeDevice {
 public:
  // The behaviour gets the accepted socket and the request it read; it must return when
  // `stopping()` becomes true.
  using Behaviour = std::function<void(int fd, FakeDevice& self)>;

  FakeDevice(const std::string& address, std::uint16_t port, Behaviour behaviour)
      : behaviour_(std::move(behaviour)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(port);
    ::inet_pton(AF_INET, address.c_str(), &at.sin_addr);
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 || ::listen(listener_, 16) != 0)
      throw std::runtime_error("fake device cannot listen on " + address);
    socklen_t len = sizeof at;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&at), &len);
    port_ = ntohs(at.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  ~FakeDevice() {
    stopping_ = true;
    thread_.join();
    for (auto& t : sessions_) t.join();
    ::close(listener_);
  }

  std::uint16_t port() const { return port_; }
  bool stopping() const { return stopping_; }
  std::vector<std::string> requests() {
    std::lock_guard lock(mutex_);
    return requests_;
  }

  // Reads the request up to its blank line (or until the peer stops sending).
  std::string read_request(int fd) {
    std::string request;
    char buf[512];
    while (request.find("\r\n\r\n") == std::string::npos && !stopping_) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) break;
      request.append(buf, static_cast<std::size_t>(n));
    }
    std::lock_guard lock(mutex_);
    requests_.push_back(request);
    return request;
  }

  static bool send_all(int fd, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
      const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += static_cast<std::size_t>(n);
    }
    return true;
  }

  // Waits until the peer closes (or the server stops): a host that keeps its connection open.
  void hold_open(int fd) {
    char buf[256];
    while (!stopping_) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 50) > 0 && ::recv(fd, buf, sizeof buf, 0) <= 0) return;
    }
  }

  void pause(std::chrono::milliseconds d) {
    const auto until = std::chrono::steady_clock::now() + d;
    while (!stopping_ && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }

 private:
  void serve() {
    while (!stopping_) {
      pollfd p{listener_, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      sessions_.emplace_back([this, fd] {
        behaviour_(fd, *this);
        ::close(fd);
      });
    }
  }

  Behaviour behaviour_;
  int listener_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
  std::vector<std::thread> sessions_;
  std::mutex mutex_;
  std::vector<std::string> requests_;
};

// A behaviour that reads the request and answers `reply` at once, then closes.
inline FakeDevice::Behaviour answer(std::string reply) {
  return [reply = std::move(reply)](int fd, FakeDevice& self) {
    self.read_request(fd);
    FakeDevice::send_all(fd, reply);
  };
}

}  // namespace pollux::lan::testing
