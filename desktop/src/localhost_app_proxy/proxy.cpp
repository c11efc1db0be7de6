/*
 * Starts a local HTTP proxy on its own thread and ties its life to the returned object. The start
 * function prepares the listener, the token and the shared settings, then the server, and last the
 * thread that runs the event loop. The loop and the server are held by shared pointers in both the
 * thread and the owner, so neither disappears while the other still uses it. Destroying the owner
 * asks the server to stop and waits for the thread.
 */
#include "localhost_app_proxy/proxy.hpp"

#include <pthread.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <system_error>

#include "localhost_app_proxy/server.hpp"
#include "localhost_app_proxy/token.hpp"

namespace pollux::ops_proxy {
namespace {

namespace asio = boost::asio;
using asio::ip::tcp;
using webhost::fail;

webhost::Result<tcp::acceptor> loopback_listener(asio::io_context& io) {
  boost::system::error_code ec;
  tcp::acceptor listener(io);
  listener.open(tcp::v4(), ec);
  // Port 0 lets the system choose a free port; the real one is read from the bound listener later.
  if (!ec) listener.bind(tcp::endpoint(asio::ip::address_v4::loopback(), 0), ec);
  if (!ec) listener.listen(asio::socket_base::max_listen_connections, ec);
  if (!ec) listener.non_blocking(true, ec);
  if (ec) return fail("cannot listen on 127.0.0.1: " + ec.message());
  return listener;
}

void run_proxy_thread(const std::shared_ptr<asio::io_context>& io, const std::shared_ptr<ProxyServer>& server) {
  pthread_setname_np(pthread_self(), kProxyThreadName);
  try {
    io->run();
  } catch (...) {
    // A fault inside the loop ends the proxy; the owner still joins the thread.
  }
  // Runs after a normal end as well as after an exception, so the port does not stay open without
  // a loop to serve it.
  server->close_listener();
}

}  // namespace

LocalhostAppProxy::LocalhostAppProxy(std::string url, std::shared_ptr<asio::io_context> io,
                                     std::shared_ptr<ProxyServer> server, std::thread thread)
    : url_(std::move(url)), io_(std::move(io)), server_(std::move(server)), thread_(std::move(thread)) {}

LocalhostAppProxy::~LocalhostAppProxy() {
  // The stop request must come before the join, which would otherwise wait on a loop that is still
  // running. The owner must not be destroyed on the proxy thread itself, as a thread cannot join
  // itself.
  server_->request_stop();
  if (thread_.joinable()) thread_.join();
}

webhost::Result<std::unique_ptr<LocalhostAppProxy>> start_localhost_app_proxy(const url::Url& upstream,
                                                                              ProxyTimeouts timeouts) {
  boost::system::error_code ec;
  const auto upstream_address = asio::ip::make_address_v4(upstream.host, ec);
  const auto upstream_port = upstream.effective_port();
  if (ec || !upstream_port) return fail("the device base needs an IPv4 host and a port");

  auto shared = std::make_shared<LocalhostAppProxyShared>();
  shared->token = new_proxy_token();
  // The hint of 1 fits a loop that is run by a single thread.
  auto io = std::make_shared<asio::io_context>(1);
  auto listener = loopback_listener(*io);
  if (!listener) return fail(listener.error());
  const auto local = listener->local_endpoint(ec);
  if (ec) return fail("cannot read the listener's address: " + ec.message());
  shared->host = local.address().to_string() + ":" + std::to_string(local.port());
  shared->upstream_base = upstream;
  shared->upstream = tcp::endpoint(upstream_address, *upstream_port);
  shared->upstream_host = upstream.host + (upstream.port ? ":" + std::to_string(*upstream.port) : "");
  shared->timeouts = timeouts;
  std::string url = "http://" + shared->host + "/" + shared->token;

  auto server = std::make_shared<ProxyServer>(*io, std::move(*listener), std::move(shared));
  // The server is started before the thread exists, because run returns at once when the loop has
  // no work.
  server->start();
  std::thread thread;
  try {
    thread = std::thread(run_proxy_thread, io, server);
  } catch (const std::system_error& e) {
    return fail(std::string("cannot start the proxy thread: ") + e.what());
  }
  return std::make_unique<LocalhostAppProxy>(std::move(url), std::move(io), std::move(server), std::move(thread));
}

}  // namespace pollux::ops_proxy
