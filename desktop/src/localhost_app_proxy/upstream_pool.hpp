#pragma once
// Idle keep-alive connections to the device, handed to later requests instead of a new
// connection each time. Used on the proxy thread only.
#include <boost/beast/core/tcp_stream.hpp>

#include <cstddef>
#include <optional>
#include <vector>

namespace pollux::ops_proxy {

class UpstreamPool {
 public:
  // More idle connections than a page keeps busy at once would only hold the device's sockets.
  static constexpr std::size_t kMaxIdle = 8;

  // The most recently used idle connection the device has not closed meanwhile, if any.
  std::optional<boost::beast::tcp_stream> take();
  // Keeps a connection whose last answer ended cleanly; closes it when the pool is full or closed.
  void give_back(boost::beast::tcp_stream stream);
  // Closes every idle connection and every one given back later: the proxy is being released.
  void close_all();

  std::size_t idle_count() const { return idle_.size(); }

 private:
  std::vector<boost::beast::tcp_stream> idle_;
  bool closed_ = false;
};

}  // namespace pollux::ops_proxy
