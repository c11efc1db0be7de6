#pragma once
// What every connection and request of one running proxy reads; never changed after start.
#include <boost/asio/ip/tcp.hpp>

#include <chrono>
#include <string>

#include "core/url/url.hpp"

namespace pollux::ops_proxy {

struct ProxyTimeouts {
  std::chrono::milliseconds request_head{5000};   // a client's request head
  std::chrono::milliseconds upstream_head{5000};  // connect, send and the device's response head
  std::chrono::milliseconds accept_retry{100};    // pause after a failed accept
};

struct LocalhostAppProxyShared {
  url::Url upstream_base;
  boost::asio::ip::tcp::endpoint upstream;  // the base's address and port
  std::string upstream_host;                // the Host header sent to the device
  std::string token;
  std::string host;  // "127.0.0.1:PORT", the only Host the proxy answers
  ProxyTimeouts timeouts;
};

}  // namespace pollux::ops_proxy
