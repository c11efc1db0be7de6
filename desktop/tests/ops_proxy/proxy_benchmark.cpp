// Loopback load through the ops-support proxy against the same requests sent to the fake device
// directly: many small sequential requests (each on a new connection, then all on one kept
// connection, as a page does), then one large body. Prints ours, the direct anchor and the
// ratio; asserts no times.
//   ops_proxy_benchmark [requests=10000] [large body MiB=64]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>

#include "localhost_app_proxy/proxy.hpp"
#include "test_support.hpp"

namespace {

using namespace pollux::ops_proxy;
using Clock = std::chrono::steady_clock;

// Answers every connection on a thread of its own for as long as the client keeps it, like a
// real web server; the threads end with their connections, so long runs hold none of them.
class KeptConnectionsDevice {
 public:
  using Answer = std::function<std::string_view(const std::string& head)>;
  explicit KeptConnectionsDevice(Answer answer)
      : answer_(std::move(answer)), listener_(testing::listen_on("127.0.0.1", 0)), port_(testing::port_of(listener_)) {
    acceptor_ = std::thread([this] {
      for (;;) {
        const int fd = ::accept(listener_, nullptr, nullptr);
        if (fd < 0) return;
        ++live_;
        std::thread([this, fd] {
          serve(fd);
          --live_;
        }).detach();
      }
    });
  }
  ~KeptConnectionsDevice() {
    ::shutdown(listener_, SHUT_RDWR);
    acceptor_.join();
    ::close(listener_);
    while (live_ > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));  // clients have closed
  }
  uint16_t port() const { return port_; }

 private:
  void serve(int fd) {
    for (std::string head = testing::read_head(fd); !head.empty(); head = testing::read_head(fd)) {
      testing::send_all(fd, answer_(head));
      if (head.find("Connection: close") != std::string::npos) ::shutdown(fd, SHUT_WR);
    }
    ::close(fd);
  }

  Answer answer_;
  int listener_;
  uint16_t port_;
  std::atomic<int> live_{0};
  std::thread acceptor_;
};

struct Run {
  double seconds = 0;
  int errors = 0;
  size_t bytes = 0;
};

// Each request on a new connection that the server closes. `expected_size` 0: any size counts.
Run run_closing(uint16_t port, const std::string& request, int count, size_t expected_size) {
  Run r;
  const auto start = Clock::now();
  for (int i = 0; i < count; ++i) {
    const std::string response = testing::exchange(port, request);
    if (expected_size != 0 && response.size() != expected_size) ++r.errors;
    r.bytes += response.size();
  }
  r.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return r;
}

// Every request on one connection, each answer read by its known size before the next is sent.
Run run_kept(uint16_t port, const std::string& request, int count, size_t answer_size) {
  Run r;
  const int fd = testing::connect_to(port);
  std::string buffer(answer_size, '\0');
  const auto start = Clock::now();
  for (int i = 0; i < count && fd >= 0; ++i) {
    testing::send_all(fd, request);
    size_t got = 0;
    while (got < answer_size) {
      const ssize_t n = ::recv(fd, buffer.data() + got, answer_size - got, 0);
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    if (got != answer_size) ++r.errors;
    r.bytes += got;
  }
  r.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (fd >= 0) ::close(fd);
  return r;
}

std::string request_for(const std::string& prefix, const std::string& host, const std::string& name, bool close) {
  return "GET " + prefix + "/app/ops-support-center/" + name + " HTTP/1.1\r\nHost: " + host + "\r\n" +
         (close ? "Connection: close\r\n" : "") + "\r\n";
}

void print_ratio(const char* what, int requests, const Run& direct, const Run& proxied) {
  std::printf("%s: %d requests, direct (anchor) %.0f req/s, proxy (ours) %.0f req/s, ratio %.2fx, errors %d\n", what,
              requests, requests / direct.seconds, requests / proxied.seconds, direct.seconds / proxied.seconds,
              direct.errors + proxied.errors);
}

}  // namespace

int main(int argc, char** argv) {
  const int requests = argc > 1 ? std::atoi(argv[1]) : 10000;
  const size_t large_mib = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 64;
  const std::string small_body(1024, 's');
  const std::string large_body(large_mib * 1024 * 1024, 'L');
  const auto response = [](const std::string& body, bool close) {
    return "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n" + (close ? "Connection: close\r\n" : "") + "\r\n" + body;
  };
  const std::string small_kept = response(small_body, false), small_closing = response(small_body, true);
  const std::string large = response(large_body, true);
  KeptConnectionsDevice device([&](const std::string& head) -> std::string_view {
    if (head.find(" /app/ops-support-center/large") != std::string::npos) return large;
    return head.find("Connection: close") != std::string::npos ? small_closing : small_kept;
  });

  auto upstream = pollux::url::parse("http://127.0.0.1:" + std::to_string(device.port()) + "/");
  auto proxy = start_localhost_app_proxy(*upstream);
  if (!proxy) {
    std::fprintf(stderr, "proxy did not start: %s\n", proxy.error().c_str());
    return 1;
  }
  const std::string& url = (*proxy)->url();
  const auto slash = url.find('/', 7);
  const std::string proxy_host = url.substr(7, slash - 7);
  const std::string token_path = url.substr(slash);
  const auto proxy_port = static_cast<uint16_t>(std::stoi(proxy_host.substr(proxy_host.find(':') + 1)));
  const std::string device_host = "127.0.0.1:" + std::to_string(device.port());

  // The proxy filters headers, so the answer sizes are measured once each way.
  const size_t direct_closing = testing::exchange(device.port(), request_for("", device_host, "small", true)).size();
  const size_t proxied_closing =
      testing::exchange(proxy_port, request_for(token_path, proxy_host, "small", true)).size();
  const size_t direct_kept = direct_closing - std::string("Connection: close\r\n").size();
  const size_t proxied_kept = proxied_closing - std::string("Connection: close\r\n").size();

  const Run closing_direct = run_closing(device.port(), request_for("", device_host, "small", true), requests, direct_closing);
  const Run closing_proxied =
      run_closing(proxy_port, request_for(token_path, proxy_host, "small", true), requests, proxied_closing);
  print_ratio("small, new connection each", requests, closing_direct, closing_proxied);
  const Run kept_direct = run_kept(device.port(), request_for("", device_host, "small", false), requests, direct_kept);
  const Run kept_proxied =
      run_kept(proxy_port, request_for(token_path, proxy_host, "small", false), requests, proxied_kept);
  print_ratio("small, one kept connection", requests, kept_direct, kept_proxied);

  const Run large_direct = run_closing(device.port(), request_for("", device_host, "large", true), 1, 0);
  const Run large_proxied = run_closing(proxy_port, request_for(token_path, proxy_host, "large", true), 1, 0);
  const double mib = static_cast<double>(large_body.size()) / (1024 * 1024);
  std::printf("large body: %.0f MiB, direct (anchor) %.0f MiB/s, proxy (ours) %.0f MiB/s, ratio %.2fx, proxied bytes %zu\n",
              mib, mib / large_direct.seconds, mib / large_proxied.seconds, large_direct.seconds / large_proxied.seconds,
              large_proxied.bytes);
  const int errors = closing_direct.errors + closing_proxied.errors + kept_direct.errors + kept_proxied.errors;
  return errors == 0 && large_proxied.bytes >= large_body.size() ? 0 : 1;
}
