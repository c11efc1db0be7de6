#pragma once
#include <boost/asio/ip/address.hpp>

namespace pollux::ops_proxy {

// 127.0.0.0/8, or exactly ::1; an IPv4-mapped address does not count.
bool is_loopback_peer(const boost::asio::ip::address& address);

}  // namespace pollux::ops_proxy
