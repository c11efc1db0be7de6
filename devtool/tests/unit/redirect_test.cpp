/*
 * Runs planRedirect over a table of request, status and location, each row naming the decision it
 * expects: follow, stop or refuse. A helper gives the requests identical headers, so the next
 * request shows whether the credentials survived. The kind is compared first, and the next request
 * is inspected only after a follow.
 */
#include "net/redirect.hpp"

#include <gtest/gtest.h>

namespace qm::net {
namespace {

Request request(std::string method, std::string url, bool withBody) {
  Request r;
  r.method = std::move(method);
  r.url = std::move(url);
  r.headers = {{"Authorization", "Bearer t"}, {"X-MC-Token", "m"}, {"Content-Type", "application/json"}};
  // Left unset otherwise, because presence of a body changes the decision: a bodiless POST
  // answered with 302 is followed as GET, while one with a body stops.
  if (withBody) r.body = "{}";
  return r;
}

// The trailing fields describe the next request, so Stop and Refuse rows leave them at defaults
// that are never compared.
struct Case {
  const char* name;
  Request current;
  long status;
  std::string location;
  RedirectStep::Kind kind;
  std::string method = "";
  bool credentials = true;
  bool body = false;
};

TEST(Redirect, Table) {
  using K = RedirectStep::Kind;
  const Case cases[] = {
      {"GET 302 same origin", request("GET", "http://a:1/x", false), 302, "http://a:1/y", K::Follow, "GET"},
      {"GET 301 other port", request("GET", "http://a:1/x", false), 301, "http://a:2/y", K::Follow, "GET", false},
      {"GET 302 other host", request("GET", "http://a/x", false), 302, "http://b/x", K::Follow, "GET", false},
      {"GET to https keeps nothing", request("GET", "http://a/x", false), 302, "https://a/x", K::Follow, "GET", false},
      {"POST without body 302 becomes GET", request("POST", "http://a/x", false), 302, "http://a/y", K::Follow, "GET"},
      {"POST with body 307 repeats", request("POST", "http://a/x", true), 307, "http://a/y", K::Follow, "POST", true, true},
      {"PUT with body 308 repeats", request("PUT", "http://a/x", true), 308, "http://b/y", K::Follow, "PUT", false, true},
      {"POST with body 302 stays a reply", request("POST", "http://a/x", true), 302, "http://a/y", K::Stop},
      {"POST with body 303 stays a reply", request("POST", "http://a/x", true), 303, "http://a/y", K::Stop},
      {"https to http refused", request("GET", "https://a/x", false), 302, "http://a/x", K::Refuse},
      {"file scheme refused", request("GET", "http://a/x", false), 302, "file:///etc/passwd", K::Refuse},
      {"no location is a reply", request("GET", "http://a/x", false), 302, "", K::Stop},
      {"not a redirect status", request("GET", "http://a/x", false), 200, "http://a/y", K::Stop},
  };
  for (const Case& c : cases) {
    RedirectStep step = planRedirect(c.current, c.status, c.location);
    ASSERT_EQ(step.kind, c.kind) << c.name;
    if (step.kind != K::Follow) continue;
    EXPECT_EQ(step.next.url, c.location) << c.name;
    EXPECT_EQ(step.next.method, c.method) << c.name;
    // Looked up in a different letter case than the helper stored, so rows that keep credentials
    // also need hasHeader to ignore case.
    EXPECT_EQ(hasHeader(step.next.headers, "authorization"), c.credentials) << c.name;
    EXPECT_EQ(hasHeader(step.next.headers, "X-MC-TOKEN"), c.credentials) << c.name;
    EXPECT_EQ(step.next.body.has_value(), c.body) << c.name;
  }
}

}  // namespace
}  // namespace qm::net
