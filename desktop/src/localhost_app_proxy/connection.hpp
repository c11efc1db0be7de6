#pragma once
// One accepted client connection and the device connection of the request it is serving.
#include <boost/beast/core/tcp_stream.hpp>

#include <optional>

namespace pollux::ops_proxy {

struct ProxyConnection {
  explicit ProxyConnection(boost::asio::ip::tcp::socket socket) : client(std::move(socket)) {}

  // Cuts both sides; every operation waiting on them ends with an error.
  void close() {
    closed = true;
    client.close();
    if (upstream) upstream->close();
  }

  boost::beast::tcp_stream client;
  std::optional<boost::beast::tcp_stream> upstream;
  bool closed = false;
};

}  // namespace pollux::ops_proxy
