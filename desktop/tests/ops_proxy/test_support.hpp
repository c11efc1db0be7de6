#pragma once
// A loopback fake device (one thread per connection, scripted answers) and a raw HTTP client.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pollux::ops_proxy::testing {

// Loops because send may take only part of the data. MSG_NOSIGNAL turns a write to a closed
// connection into a false result instead of a SIGPIPE that would end the test process.
inline bool send_all(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (n <= 0) return false;
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Reads up to the end of a request or response head.
inline std::string read_head(int fd) {
  // Reading one byte at a time leaves whatever follows the blank line in the socket, so a body or
  // the next request can still be read. If the peer closes or the timeout runs out first, the
  // partial head, possibly empty, is returned.
  std::string head;
  char c;
  while (head.find("\r\n\r\n") == std::string::npos && ::recv(fd, &c, 1, 0) == 1) head += c;
  return head;
}

inline void set_receive_timeout(int fd, int seconds) {
  timeval tv{seconds, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
}

// Port 0 lets the kernel pick a free port, which port_of then reads back. Returns -1 when binding
// or listening fails; otherwise the caller owns the descriptor.
inline int listen_on(const std::string& address, uint16_t port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  ::inet_pton(AF_INET, address.c_str(), &addr.sin_addr);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 512) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

inline uint16_t port_of(int fd) {
  sockaddr_in addr{};
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  return ntohs(addr.sin_port);
}

// A port on 127.0.0.1 where nothing listens.
inline uint16_t closed_port() {
  // The kernel hands out a free port, and closing the listener at once means later connections to
  // it are refused.
  int fd = listen_on("127.0.0.1", 0);
  const uint16_t port = port_of(fd);
  ::close(fd);
  return port;
}

class FakeDevice {
 public:
  // `respond` gets the connection and the request head it read; it writes what it likes.
  using Respond = std::function<void(int fd, const std::string& head)>;

  // OneRequest: each connection carries one request and is then closed by the device.
  // KeepAlive: each connection carries requests until the proxy closes it.
  enum class Serving { OneRequest, KeepAlive };

  explicit FakeDevice(Respond respond, const std::string& address = "127.0.0.1", uint16_t port = 0,
                      Serving serving = Serving::OneRequest)
      : respond_(std::move(respond)), serving_(serving), listener_(listen_on(address, port)) {
    // The accept thread starts in the constructor body, after the member initialisers, so that the
    // mutex and vectors declared below acceptor_ exist before it uses them.
    port_ = port_of(listener_);
    acceptor_ = std::thread([this] { accept_loop(); });
  }
  ~FakeDevice() {
    // The order matters: the flag is set first, then shutdown wakes the blocked accept. Joining
    // the acceptor before closing the listener keeps its descriptor valid while in use, and
    // afterwards connections_ can no longer grow, so it is walked without a lock. Joining a
    // connection thread may wait for its receive timeout.
    stopping_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    acceptor_.join();
    ::close(listener_);
    for (auto& t : connections_) t.join();
  }

  uint16_t port() const { return port_; }
  // Returns a copy taken under the lock, because connection threads may still be appending.
  std::vector<std::string> heads() {
    std::lock_guard lock(mutex_);
    return heads_;
  }
  int connections_accepted() const { return accepted_; }
  int connections_closed_by_peer() const { return closed_by_peer_; }

  static Respond answer(std::string response) {
    return [response](int fd, const std::string&) { send_all(fd, response); };
  }

 private:
  void accept_loop() {
    for (;;) {
      int fd = ::accept(listener_, nullptr, nullptr);
      // A connection that arrives during shutdown is closed here without being counted or served.
      if (fd < 0 || stopping_) {
        if (fd >= 0) ::close(fd);
        return;
      }
      ++accepted_;
      connections_.emplace_back([this, fd] {
        set_receive_timeout(fd, 10);
        for (;;) {
          std::string head = read_head(fd);
          // An empty head ends a keep-alive connection. The stopping_ check keeps connections that
          // end during teardown out of the count.
          if (head.empty() && serving_ == Serving::KeepAlive) {
            if (!stopping_) ++closed_by_peer_;
            break;
          }
          {
            // The head is stored before the callback answers, so a test that has received the
            // response already finds the request in heads().
            std::lock_guard lock(mutex_);
            heads_.push_back(head);
          }
          respond_(fd, head);
          if (serving_ == Serving::OneRequest) break;
        }
        ::close(fd);
      });
    }
  }

  Respond respond_;
  Serving serving_;
  std::atomic<int> accepted_{0}, closed_by_peer_{0};
  int listener_;
  uint16_t port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread acceptor_;
  std::vector<std::thread> connections_;
  std::mutex mutex_;
  std::vector<std::string> heads_;
};

inline int connect_to(uint16_t port, const std::string& from = "") {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (!from.empty()) {
    sockaddr_in local{};
    local.sin_family = AF_INET;
    ::inet_pton(AF_INET, from.c_str(), &local.sin_addr);
    ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
  }
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  ::inet_pton(AF_INET, "127.0.0.1", &addr.sin_addr);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return -1;
  }
  set_receive_timeout(fd, 10);
  return fd;
}

inline std::string read_to_end(int fd) {
  std::string out;
  char buf[65536];
  ssize_t n;
  while ((n = ::recv(fd, buf, sizeof buf, 0)) > 0) out.append(buf, static_cast<size_t>(n));
  return out;
}

// Sends `request` on a new connection and reads until the proxy closes it; "" when refused.
inline std::string exchange(uint16_t port, const std::string& request) {
  int fd = connect_to(port);
  if (fd < 0) return "";
  send_all(fd, request);
  std::string out = read_to_end(fd);
  ::close(fd);
  return out;
}

}  // namespace pollux::ops_proxy::testing
