#pragma once
// The HTTP client every command shares: one connection handle for the whole run.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/result.hpp"

namespace qm::net {

using Headers = std::vector<std::pair<std::string, std::string>>;

// One part of a multipart/form-data body.
struct FormPart {
  std::string name;
  std::string data;
  std::string filename;     // empty for a plain field
  std::string contentType;  // empty: no Content-Type header on the part
  std::filesystem::path file;  // when set, the part's bytes are streamed from this file instead of `data`
};

struct Request {
  std::string method = "GET";
  std::string url;
  Headers headers;
  std::optional<std::string> body;
  std::optional<std::filesystem::path> bodyFile;  // a body streamed from this file instead of `body`
  std::vector<FormPart> form;  // non-empty: sent as multipart/form-data
  size_t maxBody = 0;          // 0: read the whole reply
  bool acceptGzip = true;
};

struct Response {
  long status = 0;
  std::string body;
};

// Header names compare regardless of letter case.
bool hasHeader(const Headers& headers, std::string_view name);
void dropHeader(Headers& headers, std::string_view name);

class Client {
 public:
  virtual ~Client() = default;
  // A transport failure, or a request that cannot be formed, is the error.
  virtual Result<Response> send(const Request& request) = 0;
};

// Whether the request can be formed: an absolute http(s) URL, a token method,
// header names that are tokens and values without CR, LF or NUL.
Result<void> checkRequest(const Request& request);

// Reads one environment variable; empty when unset.
using EnvLookup = std::function<std::string(const char* name)>;

std::unique_ptr<Client> makeCurlClient(EnvLookup env);

// The proxy URL for a request, from the environment: the upper-case variable
// before the lower-case one; "" for a direct connection (loopback hosts always).
struct ProxyChoice {
  std::string proxy;
  std::string noProxy;
};
ProxyChoice chooseProxy(const std::string& scheme, const std::string& host, const EnvLookup& env);
bool isLoopbackHost(std::string host);

}  // namespace qm::net
