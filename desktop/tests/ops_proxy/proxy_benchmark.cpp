// Loopback load through the ops-support proxy against the same requests sent to the fake device
// directly: many small requests, then one large body. Prints figures; asserts no times.
//   ops_proxy_benchmark [requests=10000] [large body MiB=64]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "localhost_app_proxy/proxy.hpp"
#include "test_support.hpp"

namespace {

using namespace pollux::ops_proxy;
using Clock = std::chrono::steady_clock;

// Serves one connection at a time: the load is sequential, so no thread per connection.
class SequentialDevice {
 public:
  explicit SequentialDevice(std::string small, std::string large)
      : small_(std::move(small)), large_(std::move(large)), listener_(testing::listen_on("127.0.0.1", 0)) {
    port_ = testing::port_of(listener_);
    thread_ = std::thread([this] {
      for (;;) {
        int fd = ::accept(listener_, nullptr, nullptr);
        if (fd < 0) return;
        const std::string head = testing::read_head(fd);
        testing::send_all(fd, head.find(" /app/ops-support-center/large") != std::string::npos ? large_ : small_);
        ::close(fd);
      }
    });
  }
  ~SequentialDevice() {
    ::shutdown(listener_, SHUT_RDWR);
    thread_.join();
    ::close(listener_);
  }
  uint16_t port() const { return port_; }

 private:
  std::string small_, large_;
  int listener_;
  uint16_t port_;
  std::thread thread_;
};

struct Run {
  double seconds = 0;
  int errors = 0;
  size_t bytes = 0;
};

// `expected_size` 0: any size counts as an answer.
Run run(uint16_t port, const std::string& request, int count, size_t expected_size) {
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

std::string request_for(const std::string& prefix, const std::string& host, const std::string& name) {
  return "GET " + prefix + "/app/ops-support-center/" + name + " HTTP/1.1\r\nHost: " + host +
         "\r\nConnection: close\r\n\r\n";
}

}  // namespace

int main(int argc, char** argv) {
  const int requests = argc > 1 ? std::atoi(argv[1]) : 10000;
  const size_t large_mib = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 64;
  const std::string small_body(1024, 's');
  const std::string large_body(large_mib * 1024 * 1024, 'L');
  auto response = [](const std::string& body) {
    return "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
  };
  SequentialDevice device(response(small_body), response(large_body));

  auto upstream = pollux::url::parse("http://127.0.0.1:" + std::to_string(device.port()) + "/");
  auto proxy = start_localhost_app_proxy(*upstream);
  if (!proxy) {
    std::fprintf(stderr, "proxy did not start: %s\n", proxy.error().c_str());
    return 1;
  }
  const std::string& url = (*proxy)->url();
  const auto slash = url.find('/', 7);
  const std::string proxy_host = url.substr(7, slash - 7);
  const auto proxy_port = static_cast<uint16_t>(std::stoi(proxy_host.substr(proxy_host.find(':') + 1)));
  const std::string device_host = "127.0.0.1:" + std::to_string(device.port());

  // The proxy filters headers, so the expected answer size is measured once each way.
  const size_t direct_small = testing::exchange(device.port(), request_for("", device_host, "small")).size();
  const size_t proxied_small = testing::exchange(proxy_port, request_for(url.substr(slash), proxy_host, "small")).size();

  const Run direct = run(device.port(), request_for("", device_host, "small"), requests, direct_small);
  const Run proxied = run(proxy_port, request_for(url.substr(slash), proxy_host, "small"), requests, proxied_small);
  std::printf("small requests: %d, direct %.0f req/s, proxy %.0f req/s (%.2fx of direct), errors %d\n", requests,
              requests / direct.seconds, requests / proxied.seconds, direct.seconds / proxied.seconds,
              direct.errors + proxied.errors);

  const Run large_direct = run(device.port(), request_for("", device_host, "large"), 1, 0);
  const Run large_proxied = run(proxy_port, request_for(url.substr(slash), proxy_host, "large"), 1, 0);
  const double mib = static_cast<double>(large_body.size()) / (1024 * 1024);
  std::printf("large body: %.0f MiB, direct %.0f MiB/s, proxy %.0f MiB/s (%.2fx of direct), proxied bytes %zu\n", mib,
              mib / large_direct.seconds, mib / large_proxied.seconds, large_direct.seconds / large_proxied.seconds,
              large_proxied.bytes);
  const bool large_whole = large_proxied.bytes >= large_body.size();
  return direct.errors + proxied.errors == 0 && large_whole ? 0 : 1;
}
