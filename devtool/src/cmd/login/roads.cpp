/*
 * Builds and sends the login requests and reduces each reply to a token or an error text. The
 * requests share jsonPost, which adds the relay header when there is a token for it. The two Home
 * functions read the reply strictly, reporting an unexpected shape as a bad reply, while
 * postPassword takes what it can read and falls back on the raw body. In all three a token counts
 * only with a status below 300.
 */
#include "cmd/login/roads.hpp"

#include "core/escape.hpp"
#include "core/json.hpp"
#include "core/text.hpp"

namespace qm::login {
namespace {

// 1 << 20 is 1,048,576 bytes; the two Home functions set it as the cap on their reply bodies.
constexpr size_t kReplyLimit = 1 << 20;

// Going through the JSON writer keeps quotes or backslashes in a password from breaking the body.
std::string jsonBody(std::initializer_list<std::pair<const char*, std::string>> fields) {
  json::Value v = json::Value::object();
  for (const auto& [k, s] : fields) v.set(k, json::Value::string(s));
  return json::write(v);
}

std::string withoutTrailingSlash(std::string s) {
  while (!s.empty() && s.back() == '/') s.pop_back();
  return s;
}

// An empty relayToken means a direct request, and the X-MC-Token header is then left out rather
// than sent empty.
net::Request jsonPost(const std::string& url, const std::string& body, const std::string& relayToken) {
  net::Request r;
  r.method = "POST";
  r.url = url;
  r.headers.emplace_back("Content-Type", "application/json");
  if (!relayToken.empty()) r.headers.emplace_back("X-MC-Token", relayToken);
  r.body = body;
  return r;
}

Error badReply(long status) { return fail("响应格式无效 (HTTP " + std::to_string(status) + ")"); }

}  // namespace

// One body serves device and hub alike, which is why it is built once and passed to postPassword
// as text.
std::string passwordBody(const std::string& clientId, const std::string& password, const std::string& user) {
  return jsonBody({{"client_id", clientId}, {"password", password}, {"username", user}});
}

Result<std::string> homePassword(net::Client& http, const std::string& homeUrl, const std::string& phone,
                                 const std::string& password, const std::string& code) {
  std::string url = withoutTrailingSlash(homeUrl) + "/api/v1/auth/login/password";
  // The account-system code travels in the query, not the body, and is escaped for that; a blank
  // one adds no parameter.
  if (const std::string c = trim(code); !c.empty()) url += "?code=" + queryEscape(c);
  net::Request r = jsonPost(url, jsonBody({{"password", password}, {"phone", phone}}), "");
  r.maxBody = kReplyLimit;
  auto reply = http.send(r);
  if (!reply) return fail("请求失败: " + reply.error());

  auto v = json::parseFirst(reply->body);
  if (!v || !json::expectObject(*v)) return badReply(reply->status);
  auto codeValue = json::intField(*v, "code");
  auto msg = json::stringField(*v, "msg");
  std::string token;
  // A reply without "data" is not yet an error: the token stays empty, so the service's own msg
  // can be reported below.
  if (const json::Value* data = json::findFold(*v, "data"); data) {
    if (!json::expectObject(*data)) return badReply(reply->status);
    auto t = json::stringField(*data, "token");
    if (!t) return badReply(reply->status);
    token = *t;
  }
  if (!codeValue || !msg) return badReply(reply->status);
  // Success needs all three conditions. HTTP 200 with code 0 and token "abc" returns "abc", while
  // HTTP 200 with code 7 returns msg, or "HTTP 200" if msg is blank.
  if (reply->status < 300 && *codeValue == 0 && !token.empty()) return token;
  if (const std::string m = trim(*msg); !m.empty()) return fail(m);
  return fail("HTTP " + std::to_string(reply->status));
}

// Sends the Home token as the JSON body; relayToken only affects the header, so the same function
// serves direct and relayed devices.
Result<std::string> deviceWithHomeToken(net::Client& http, const std::string& deviceUrl,
                                        const std::string& homeToken, const std::string& relayToken) {
  net::Request r = jsonPost(withoutTrailingSlash(deviceUrl) + "/api/auth/login/home-token",
                            jsonBody({{"token", homeToken}}), relayToken);
  r.maxBody = kReplyLimit;
  auto reply = http.send(r);
  if (!reply) return fail("请求失败: " + reply.error());

  auto v = json::parseFirst(reply->body);
  if (!v || !json::expectObject(*v)) return badReply(reply->status);
  auto token = json::stringField(*v, "token");
  auto error = json::stringField(*v, "error");
  if (!token || !error) return badReply(reply->status);
  if (reply->status < 300 && !token->empty()) return *token;
  if (const std::string e = trim(*error); !e.empty()) return fail(e);
  return fail("HTTP " + std::to_string(reply->status));
}

Result<std::string> postPassword(net::Client& http, const std::string& url, const std::string& body,
                                 const std::string& relayToken) {
  auto reply = http.send(jsonPost(url, body, relayToken));
  if (!reply) return Error{reply.error()};
  std::string token, error;
  // A body that is not a JSON object leaves both strings empty, so a plain-text error page ends up
  // as the error message through the last return.
  if (auto v = json::parse(reply->body); v && v->isObject()) {
    if (auto t = json::stringField(*v, "token")) token = *t;
    if (auto e = json::stringField(*v, "error")) error = *e;
  }
  if (reply->status < 300 && !token.empty()) return token;
  if (const std::string e = trim(error); !e.empty()) return fail(e);
  return fail(trim(reply->body));
}

}  // namespace qm::login
