#pragma once
// HTTPS GET for the updater. Only https is spoken, redirects included; certificates and host
// names are always verified.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "host/update/request_headers.hpp"
#include "webhost/result.hpp"

namespace pollux::update {

struct HttpResponse {
  long status = 0;
  std::string body;  // empty when the body went to a piece sink
};

// Receives each piece of a 2xx body as it arrives.
using BodySink = std::function<void(std::string_view piece)>;

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  // Fails with the client's error text when no answer could be had or receiving broke off.
  // With `sink`, a 2xx body goes piece by piece to it instead of into the response.
  virtual webhost::Result<HttpResponse> get(const std::string& url, const Headers& headers,
                                            const BodySink& sink = {}) = 0;
};

class CurlHttpClient final : public HttpClient {
 public:
  // `extra_ca_file` is for tests that run their own HTTPS server: it adds a trusted root to the
  // system's; verification stays on. Production code passes none.
  explicit CurlHttpClient(std::string user_agent, std::optional<std::filesystem::path> extra_ca_file = {});
  webhost::Result<HttpResponse> get(const std::string& url, const Headers& headers,
                                    const BodySink& sink = {}) override;

 private:
  std::string user_agent_;
  std::optional<std::filesystem::path> extra_ca_file_;
};

}  // namespace pollux::update
