#include "localhost_app_proxy/request_handler.hpp"

#include <utility>

#include <boost/asio/redirect_error.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/buffer_body.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/serializer.hpp>
#include <boost/beast/http/write.hpp>

#include <array>
#include <chrono>
#include <optional>
#include <limits>

#include "localhost_app_proxy/route.hpp"

namespace pollux::ops_proxy {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using asio::awaitable;
using Request = http::request<http::empty_body>;
using Parser = http::response_parser<http::buffer_body>;

constexpr std::size_t kUpstreamHeaderLimit = 64 * 1024;
constexpr std::size_t kRelayChunk = 64 * 1024;

std::optional<std::string_view> first_host(const http::fields& fields) {
  for (const auto& field : fields) {
    if (beast::iequals(field.name_string(), "host")) return std::string_view(field.value().data(), field.value().size());
  }
  return std::nullopt;
}

// 404, 405, 502 and 504: an empty body and only the framing the connection needs.
awaitable<bool> answer_status(ProxyConnection& connection, const Request& request, http::status status, bool keep) {
  http::response<http::empty_body> response{status, request.version()};
  response.keep_alive(keep);
  response.prepare_payload();
  beast::error_code ec;
  co_await http::async_write(connection.client, response, asio::redirect_error(asio::use_awaitable, ec));
  co_return !ec && keep;
}

bool has_no_body(const Request& request, unsigned status) {
  return request.method() == http::verb::head || (status >= 100 && status < 200) || status == 204 || status == 304;
}

Request upstream_request(const Request& request, const OpsSupportRoute& route, const LocalhostAppProxyShared& shared) {
  std::string target = route.path;
  if (route.query) target += "?" + *route.query;
  Request upstream{request.method(), target, 11};
  for (const auto& [name, value] : filter_forwarded_headers(header_list_of(request.base()))) {
    if (!beast::iequals(name, "content-length")) upstream.insert(name, value);
  }
  upstream.set(http::field::host, shared.upstream_host);
  return upstream;
}

// Passes the device's body on piece by piece; false when either side failed on the way.
awaitable<bool> relay_body(ProxyConnection& connection, http::response_parser<http::buffer_body>& parser,
                           beast::flat_buffer& upstream_buffer, http::response<http::buffer_body>& response) {
  std::array<char, kRelayChunk> chunk;
  http::response_serializer<http::buffer_body> serializer{response};
  beast::error_code ec;
  response.body().data = nullptr;
  response.body().more = true;
  // Body bytes that came with the device's head go out with our head in one write; otherwise
  // the head goes first, so the page sees it while the device is still silent.
  if (upstream_buffer.size() == 0) {
    co_await http::async_write_header(connection.client, serializer, asio::redirect_error(asio::use_awaitable, ec));
    if (ec) co_return false;
  }
  do {
    if (!parser.is_done()) {
      parser.get().body().data = chunk.data();
      parser.get().body().size = chunk.size();
      co_await http::async_read_some(*connection.upstream, upstream_buffer, parser,
                                asio::redirect_error(asio::use_awaitable, ec));
      if (ec == http::error::need_buffer) ec = {};
      if (ec) co_return false;
      response.body().size = chunk.size() - parser.get().body().size;
      response.body().data = chunk.data();
      response.body().more = !parser.is_done();
    } else {
      response.body().data = nullptr;
      response.body().size = 0;
      response.body().more = false;
    }
    co_await http::async_write(connection.client, serializer, asio::redirect_error(asio::use_awaitable, ec));
    if (ec == http::error::need_buffer) ec = {};
    if (ec) co_return false;
  } while (!parser.is_done() || !serializer.is_done());
  co_return true;
}

}  // namespace

HeaderList header_list_of(const http::fields& fields) {
  HeaderList list;
  for (const auto& field : fields) list.emplace_back(std::string(field.name_string()), std::string(field.value()));
  return list;
}

awaitable<bool> proxy_request_handler(ProxyConnection& connection, const Request& request,
                                      const LocalhostAppProxyShared& shared, UpstreamPool& pool, bool may_keep_alive) {
  bool keep = may_keep_alive && request.keep_alive();
  const std::string_view target(request.target().data(), request.target().size());
  const auto route = match_ops_support_route(target, first_host(request.base()), shared.host, shared.token);
  if (!route) co_return co_await answer_status(connection, request, http::status::not_found, keep);
  if (request.method() != http::verb::get && request.method() != http::verb::head) {
    co_return co_await answer_status(connection, request, http::status::method_not_allowed, keep);
  }
  if (connection.closed) co_return false;

  // Connecting, sending and the device's response head share one time limit.
  const auto deadline = std::chrono::steady_clock::now() + shared.timeouts.upstream_head;
  const Request forwarded = upstream_request(request, *route, shared);
  std::optional<Parser> parser;
  beast::flat_buffer upstream_buffer;
  upstream_buffer.reserve(kRelayChunk);  // reads are sized by free capacity: 512 bytes otherwise
  beast::error_code ec;
  for (;;) {
    auto pooled = pool.take();
    const bool reused = pooled.has_value();
    auto& upstream = reused ? connection.upstream.emplace(std::move(*pooled))
                            : connection.upstream.emplace(co_await asio::this_coro::executor);
    upstream.expires_at(deadline);
    parser.emplace();
    parser->body_limit((std::numeric_limits<std::uint64_t>::max)());
    parser->header_limit(kUpstreamHeaderLimit);
    if (request.method() == http::verb::head) parser->skip(true);
    upstream_buffer.clear();
    ec = {};
    if (!reused) {
      co_await upstream.async_connect(shared.upstream, asio::redirect_error(asio::use_awaitable, ec));
      beast::error_code ignored;
      upstream.socket().set_option(asio::ip::tcp::no_delay(true), ignored);
    }
    if (!ec) co_await http::async_write(upstream, forwarded, asio::redirect_error(asio::use_awaitable, ec));
    if (!ec) {
      co_await http::async_read_header(upstream, upstream_buffer, *parser, asio::redirect_error(asio::use_awaitable, ec));
    }
    // A kept connection that the device closed meanwhile fails before any answer: the request
    // (GET or HEAD, so safe to repeat) goes out again, finally on a new connection.
    if (ec && reused && ec != beast::error::timeout && !connection.closed) continue;
    break;
  }
  auto& upstream = *connection.upstream;
  if (ec) {
    const bool timed_out = ec == beast::error::timeout;
    connection.upstream.reset();
    if (connection.closed) co_return false;
    co_return co_await answer_status(connection, request,
                                     timed_out ? http::status::gateway_timeout : http::status::bad_gateway, keep);
  }
  upstream.expires_never();  // the body may stream for as long as the device sends it

  const auto& head = parser->get();
  http::response<http::buffer_body> response;
  response.version(request.version());
  response.result(head.result_int());
  for (const auto& [name, value] : filter_forwarded_headers(header_list_of(head.base()))) response.insert(name, value);
  const bool bodyless = has_no_body(request, head.result_int());
  if (!bodyless && response.find(http::field::content_length) == response.end()) {
    // The device's own framing was dropped with transfer-encoding: chunked for HTTP/1.1
    // clients, the end of the connection for HTTP/1.0 ones.
    if (request.version() >= 11) {
      response.chunked(true);
    } else {
      keep = false;
    }
  }
  response.keep_alive(keep);

  bool finished;
  if (bodyless) {
    response.body().data = nullptr;
    response.body().more = false;
    http::response_serializer<http::buffer_body> serializer{response};
    co_await http::async_write_header(connection.client, serializer, asio::redirect_error(asio::use_awaitable, ec));
    finished = !ec;
  } else {
    finished = co_await relay_body(connection, *parser, upstream_buffer, response);
  }
  // Only an answer read to its very end leaves the device connection ready for another request.
  if (finished && parser->is_done() && head.keep_alive() && upstream_buffer.size() == 0 && !connection.closed) {
    pool.give_back(std::move(upstream));
  }
  connection.upstream.reset();
  co_return finished && keep;
}

}  // namespace pollux::ops_proxy
