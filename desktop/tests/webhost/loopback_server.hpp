#pragma once
// A tiny HTTP/1.0 server on 127.0.0.1 for GUI tests: serves fixed pages and collects the
// bodies that test pages POST to /report.
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace webhost::testing {

class LoopbackServer {
 public:
  LoopbackServer();
  ~LoopbackServer();
  int port() const { return port_; }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  void page(const std::string& path, std::string html);
  // Called with every report body, on the server thread.
  void on_report(std::function<void(const std::string&)> fn);

 private:
  void serve();
  void handle(int fd);

  int listen_fd_ = -1;
  int port_ = 0;
  std::mutex mutex_;
  std::map<std::string, std::string> pages_;
  std::function<void(const std::string&)> on_report_;
  std::thread thread_;
};

}  // namespace webhost::testing
