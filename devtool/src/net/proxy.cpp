/*
 * Picks the proxy for a request from the environment. Loopback hosts are sorted out first and
 * never reach the variables; the exception list is returned beside the proxy for the client to
 * apply.
 */
#include <arpa/inet.h>

#include <algorithm>

#include "net/http.hpp"

namespace qm::net {
namespace {

std::string firstSet(const EnvLookup& env, const char* upper, const char* lower) {
  std::string v = env(upper);
  return v.empty() ? env(lower) : v;
}

}  // namespace

// Judges the text only, without a name lookup. Brackets around an IPv6 address are removed first,
// because inet_pton does not accept them.
bool isLoopbackHost(std::string host) {
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  if (host == "localhost") return true;
  unsigned char v4[4];
  if (inet_pton(AF_INET, host.c_str(), v4) == 1) return v4[0] == 127;
  unsigned char v6[16];
  if (inet_pton(AF_INET6, host.c_str(), v6) != 1) return false;
  static const unsigned char loopback[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  static const unsigned char mapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
  if (std::equal(v6, v6 + 16, loopback)) return true;
  return std::equal(v6, v6 + 12, mapped) && v6[12] == 127;
}

ProxyChoice chooseProxy(const std::string& scheme, const std::string& host, const EnvLookup& env) {
  if (isLoopbackHost(host)) return {};
  std::string proxy = scheme == "https" ? firstSet(env, "HTTPS_PROXY", "https_proxy")
                                        : firstSet(env, "HTTP_PROXY", "http_proxy");
  if (proxy.empty()) return {};
  if (proxy.find("://") == std::string::npos) proxy = "http://" + proxy;
  return {proxy, firstSet(env, "NO_PROXY", "no_proxy")};
}

}  // namespace qm::net
