#pragma once
// What the client does with a redirect reply.
#include <string>

#include "net/http.hpp"

namespace qm::net {

struct RedirectStep {
  enum class Kind { Stop, Follow, Refuse };
  Kind kind = Kind::Stop;
  Request next;       // for Follow
  std::string error;  // for Refuse
};

// 307/308 repeat the request; 301/302/303 become a GET without a body, and are
// not followed at all for a request that carries a body (the reply stands as a
// failure). Credentials stay behind when the origin changes; https never
// redirects to http, and only http(s) targets are followed.
RedirectStep planRedirect(const Request& current, long status, const std::string& location);

}  // namespace qm::net
