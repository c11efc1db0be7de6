#pragma once
// One request on a proxy connection: route check, forwarding to the device, streamed answer.
#include <utility>  // std::exchange, which this Boost's awaitable.hpp forgets

#include <boost/asio/awaitable.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/message.hpp>

#include "localhost_app_proxy/connection.hpp"
#include "localhost_app_proxy/headers.hpp"
#include "localhost_app_proxy/shared.hpp"
#include "localhost_app_proxy/upstream_pool.hpp"

namespace pollux::ops_proxy {

HeaderList header_list_of(const boost::beast::http::fields& fields);

// Writes exactly one response. True when the connection may carry another request;
// `may_keep_alive` is false when the request had a body that was never read. The device
// connection comes from `pool` when it holds one and goes back there when the answer ended cleanly.
boost::asio::awaitable<bool> proxy_request_handler(ProxyConnection& connection,
                                                   const boost::beast::http::request<boost::beast::http::empty_body>& request,
                                                   const LocalhostAppProxyShared& shared, UpstreamPool& pool,
                                                   bool may_keep_alive);

}  // namespace pollux::ops_proxy
