/*
 * Builds requests carrying the session credentials from the configuration, sends them through the
 * shared client and turns the outcome into a body or an error. Both senders go through sendAuthed
 * and then judge the status themselves; they differ only in how a transport failure is worded.
 */
#include "device/device.hpp"

#include "core/json.hpp"
#include "core/text.hpp"

namespace qm::device {

std::string baseURL(std::string_view raw) {
  std::string s = trim(raw);
  while (!s.empty() && s.back() == '/') s.pop_back();
  if (!s.empty() && !contains(s, "://")) s = "http://" + s;
  return s;
}

std::string pretty(std::string_view body) {
  auto v = json::parse(body);
  if (!v) return std::string(body);
  return json::write(*v, {.sortKeys = true, .indent = 2});
}

net::Request authedRequest(const std::string& method, const std::string& path, const std::optional<std::string>& body,
                           const config::Config& cfg) {
  net::Request r;
  r.method = method;
  // Plain concatenation: the path must bring its own leading "/".
  r.url = cfg.device + path;
  r.headers.emplace_back("Authorization", "Bearer " + cfg.token);
  if (!cfg.mcToken.empty()) r.headers.emplace_back("X-MC-Token", cfg.mcToken);
  // A body that is present but empty still gets the header; only nullopt leaves it out.
  if (body) r.headers.emplace_back("Content-Type", "application/json");
  r.body = body;
  return r;
}

namespace {

Result<net::Response> sendAuthed(net::Client& http, const std::string& method, const std::string& path,
                                 const std::optional<std::string>& body, const config::Config& cfg) {
  return http.send(authedRequest(method, path, body, cfg));
}

Error statusError(const net::Response& r) {
  return fail("HTTP " + std::to_string(r.status) + ": " + trim(r.body));
}

}  // namespace

Result<std::string> doAuthed(net::Client& http, const std::string& method, const std::string& path,
                             const std::optional<std::string>& body, const config::Config& cfg) {
  auto r = sendAuthed(http, method, path, body, cfg);
  if (!r) return Error{r.error()};
  // Redirects the client did not follow, such as a 302 to a request with a body, also end here as
  // errors.
  if (r->status >= 300) return statusError(*r);
  return std::move(r->body);
}

Result<std::string> getAuthed(net::Client& http, const std::string& path, const config::Config& cfg) {
  auto r = sendAuthed(http, "GET", path, std::nullopt, cfg);
  if (!r) return fail("请求失败: " + r.error());
  if (r->status >= 300) return statusError(*r);
  return std::move(r->body);
}

}  // namespace qm::device
