/*
 * Binds a listening socket in the constructor, then answers connections one after another on a
 * single background thread until the destructor shuts the socket down. A POST to /report goes to
 * the callback, and other requests are looked up by path in the page map. The mutex guards the map
 * and the callback, which a test may replace while the server is running.
 */
#include "loopback_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace webhost::testing {

LoopbackServer::LoopbackServer() {
  listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // The port stays zero here, so the kernel picks a free one; getsockname below reads it back.
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listen_fd_, 16) != 0) {
    throw std::runtime_error("loopback server cannot listen");
  }
  socklen_t len = sizeof addr;
  ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  // Started last, because serve() uses the listening descriptor at once.
  thread_ = std::thread([this] { serve(); });
}

LoopbackServer::~LoopbackServer() {
  ::shutdown(listen_fd_, SHUT_RDWR);
  ::close(listen_fd_);
  thread_.join();
}

void LoopbackServer::page(const std::string& path, std::string html) {
  std::lock_guard lock(mutex_);
  pages_[path] = std::move(html);
}

void LoopbackServer::on_report(std::function<void(const std::string&)> fn) {
  std::lock_guard lock(mutex_);
  on_report_ = std::move(fn);
}

void LoopbackServer::serve() {
  for (;;) {
    int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return;
    // An exception, such as stoul on a length that is not a number, ends only this connection;
    // leaving the thread function it would terminate the process.
    try {
      handle(fd);
    } catch (...) {
    }
    ::close(fd);
  }
}

void LoopbackServer::handle(int fd) {
  std::string data;
  char buf[4096];
  size_t header_end = std::string::npos;
  while (header_end == std::string::npos) {
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) return;
    data.append(buf, static_cast<size_t>(n));
    header_end = data.find("\r\n\r\n");
  }
  size_t content_length = 0;
  // The 16 skipped characters are the header name, the colon and the space.
  if (auto pos = data.find("Content-Length: "); pos != std::string::npos && pos < header_end) {
    content_length = std::stoul(data.substr(pos + 16));
  } else if (auto lower = data.find("content-length: "); lower != std::string::npos && lower < header_end) {
    content_length = std::stoul(data.substr(lower + 16));
  }
  // The body may come in later pieces: with the blank line at offset 80 and a length of 10,
  // reading goes on until 94 bytes are held.
  while (data.size() < header_end + 4 + content_length) {
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    data.append(buf, static_cast<size_t>(n));
  }
  std::string method = data.substr(0, data.find(' '));
  size_t path_start = method.size() + 1;
  std::string path = data.substr(path_start, data.find(' ', path_start) - path_start);
  std::string body, status = "200 OK";
  if (method == "POST" && path == "/report") {
    // Copied under the lock but called outside it, so the callback may itself call page() or
    // on_report() without deadlock.
    std::function<void(const std::string&)> report;
    {
      std::lock_guard lock(mutex_);
      report = on_report_;
    }
    if (report) report(data.substr(header_end + 4, content_length));
  } else {
    std::lock_guard lock(mutex_);
    auto it = pages_.find(path);
    if (it == pages_.end()) status = "404 Not Found";
    else body = it->second;
  }
  std::string response = "HTTP/1.0 " + status +
                         "\r\nContent-Type: text/html; charset=utf-8\r\nAccess-Control-Allow-Origin: *\r\n"
                         "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
  ::send(fd, response.data(), response.size(), MSG_NOSIGNAL);
}

}  // namespace webhost::testing
