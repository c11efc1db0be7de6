#pragma once
// The proxy's accept loop and connections, all on the proxy thread's single-threaded runtime:
// connections are served concurrently, each as a coroutine of its own.
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include <atomic>
#include <memory>
#include <unordered_set>

#include "localhost_app_proxy/shared.hpp"
#include "localhost_app_proxy/upstream_pool.hpp"

namespace pollux::ops_proxy {

struct ProxyConnection;

class ProxyServer : public std::enable_shared_from_this<ProxyServer> {
 public:
  ProxyServer(boost::asio::io_context& io, boost::asio::ip::tcp::acceptor listener,
              std::shared_ptr<const LocalhostAppProxyShared> shared);

  // Starts the accept loop; it runs while the io_context runs.
  void start();
  // Any thread: marks the stop, so connections still waiting to be accepted are never served,
  // then has the proxy thread cancel the loop and close every connection.
  void request_stop();
  // Proxy thread, after the io_context ran out of work.
  void close_listener();

 private:
  void stop_now();

  boost::asio::io_context& io_;
  boost::asio::ip::tcp::acceptor listener_;
  boost::asio::steady_timer retry_timer_;
  std::shared_ptr<const LocalhostAppProxyShared> shared_;
  std::unordered_set<std::shared_ptr<ProxyConnection>> connections_;
  std::shared_ptr<UpstreamPool> pool_;  // device connections kept between requests
  std::atomic<bool> stop_requested_{false};
};

}  // namespace pollux::ops_proxy
