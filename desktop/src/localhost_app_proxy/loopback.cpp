#include "localhost_app_proxy/loopback.hpp"

namespace pollux::ops_proxy {

bool is_loopback_peer(const boost::asio::ip::address& address) {
  if (address.is_v4()) return address.to_v4().to_bytes()[0] == 127;
  return address.to_v6() == boost::asio::ip::address_v6::loopback();
}

}  // namespace pollux::ops_proxy
