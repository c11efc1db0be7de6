#include "localhost_app_proxy/upstream_pool.hpp"

#include <sys/socket.h>

#include <cerrno>

namespace pollux::ops_proxy {
namespace {

// An idle connection is usable while it has nothing to read: a close by the device, or bytes
// it sent unasked, both end it.
bool still_idle(boost::beast::tcp_stream& stream) {
  char byte;
  const ssize_t n = ::recv(stream.socket().native_handle(), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
  return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
}

void close_stream(boost::beast::tcp_stream& stream) {
  boost::beast::error_code ignored;
  stream.socket().shutdown(boost::asio::ip::tcp::socket::shutdown_both, ignored);
  stream.close();
}

}  // namespace

std::optional<boost::beast::tcp_stream> UpstreamPool::take() {
  while (!idle_.empty()) {
    boost::beast::tcp_stream stream = std::move(idle_.back());
    idle_.pop_back();
    if (still_idle(stream)) return stream;
    close_stream(stream);
  }
  return std::nullopt;
}

void UpstreamPool::give_back(boost::beast::tcp_stream stream) {
  if (closed_ || idle_.size() >= kMaxIdle || !stream.socket().is_open()) {
    close_stream(stream);
    return;
  }
  stream.expires_never();
  idle_.push_back(std::move(stream));
}

void UpstreamPool::close_all() {
  closed_ = true;
  for (auto& stream : idle_) close_stream(stream);
  idle_.clear();
}

}  // namespace pollux::ops_proxy
