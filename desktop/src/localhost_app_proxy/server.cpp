#include "localhost_app_proxy/server.hpp"

#include <utility>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/read.hpp>

#include "localhost_app_proxy/connection.hpp"
#include "localhost_app_proxy/loopback.hpp"
#include "localhost_app_proxy/request_handler.hpp"

namespace pollux::ops_proxy {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using asio::awaitable;
using asio::ip::tcp;

// A connection's requests, one after another, until it ends for whatever reason.
awaitable<void> serve_proxy_connection(std::shared_ptr<ProxyConnection> connection,
                                       std::shared_ptr<const LocalhostAppProxyShared> shared,
                                       std::shared_ptr<UpstreamPool> pool) {
  beast::flat_buffer buffer;
  for (;;) {
    http::request_parser<http::empty_body> parser;
    connection->client.expires_after(shared->timeouts.request_head);
    beast::error_code ec;
    co_await http::async_read_header(connection->client, buffer, parser, asio::redirect_error(asio::use_awaitable, ec));
    if (ec) break;
    connection->client.expires_never();
    // The body of a request is never read, so the connection cannot carry another one.
    const bool had_body = !parser.is_done();
    const bool keep = co_await proxy_request_handler(*connection, parser.get(), *shared, *pool, !had_body);
    if (!keep) break;
  }
  beast::error_code ignored;
  connection->client.socket().shutdown(tcp::socket::shutdown_send, ignored);
  connection->client.close();
}

}  // namespace

ProxyServer::ProxyServer(asio::io_context& io, tcp::acceptor listener,
                         std::shared_ptr<const LocalhostAppProxyShared> shared)
    : io_(io),
      listener_(std::move(listener)),
      retry_timer_(io),
      shared_(std::move(shared)),
      pool_(std::make_shared<UpstreamPool>()) {}

void ProxyServer::start() {
  auto self = shared_from_this();
  asio::co_spawn(
      io_,
      [self]() -> awaitable<void> {
        while (!self->stop_requested_) {
          beast::error_code ec;
          tcp::socket socket = co_await self->listener_.async_accept(asio::redirect_error(asio::use_awaitable, ec));
          // A stop outranks every connection still waiting to be served.
          if (self->stop_requested_) break;
          if (ec) {
            // Running out of descriptors or buffers passes; the proxy's URL is still handed out.
            self->retry_timer_.expires_after(self->shared_->timeouts.accept_retry);
            co_await self->retry_timer_.async_wait(asio::redirect_error(asio::use_awaitable, ec));
            continue;
          }
          beast::error_code peer_ec;
          const auto peer = socket.remote_endpoint(peer_ec);
          if (peer_ec || !is_loopback_peer(peer.address())) continue;  // closed unread and unanswered
          // Heads and bodies go out in separate writes: no waiting on the peer's delayed ACK.
          socket.set_option(tcp::no_delay(true), peer_ec);
          auto connection = std::make_shared<ProxyConnection>(std::move(socket));
          self->connections_.insert(connection);
          asio::co_spawn(self->io_, serve_proxy_connection(connection, self->shared_, self->pool_),
                         [self, connection](std::exception_ptr) { self->connections_.erase(connection); });
        }
      },
      [](std::exception_ptr) {});
}

void ProxyServer::request_stop() {
  stop_requested_ = true;
  asio::post(io_, [self = shared_from_this()] { self->stop_now(); });
}

void ProxyServer::stop_now() {
  beast::error_code ignored;
  listener_.cancel(ignored);
  retry_timer_.cancel();
  for (const auto& connection : connections_) connection->close();
  pool_->close_all();
}

void ProxyServer::close_listener() {
  beast::error_code ignored;
  listener_.close(ignored);
}

}  // namespace pollux::ops_proxy
