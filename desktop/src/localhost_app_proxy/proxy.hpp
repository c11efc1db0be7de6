#pragma once
// One running ops-support proxy: a loopback listener behind a random path token, served by a
// thread of its own. Releasing the handle stops the thread and joins it.
#include <memory>
#include <string>
#include <thread>

#include "core/url/url.hpp"
#include "localhost_app_proxy/shared.hpp"
#include "webhost/result.hpp"

namespace boost::asio {
class io_context;
}

namespace pollux::ops_proxy {

class ProxyServer;

// The thread's name: Linux keeps 15 bytes of "localhost-app-proxy".
inline constexpr char kProxyThreadName[] = "localhost-app-p";

class LocalhostAppProxy {
 public:
  LocalhostAppProxy(std::string url, std::shared_ptr<boost::asio::io_context> io, std::shared_ptr<ProxyServer> server,
                    std::thread thread);
  ~LocalhostAppProxy();
  LocalhostAppProxy(const LocalhostAppProxy&) = delete;
  LocalhostAppProxy& operator=(const LocalhostAppProxy&) = delete;

  // "http://127.0.0.1:PORT/TOKEN"
  const std::string& url() const { return url_; }

 private:
  std::string url_;
  std::shared_ptr<boost::asio::io_context> io_;
  std::shared_ptr<ProxyServer> server_;
  std::thread thread_;
};

// Starts a proxy for `upstream` (an http URL with an IPv4 host). The error text is for tests;
// callers show their own.
webhost::Result<std::unique_ptr<LocalhostAppProxy>> start_localhost_app_proxy(const url::Url& upstream,
                                                                              ProxyTimeouts timeouts = {});

}  // namespace pollux::ops_proxy
