/*
 * Checks which addresses a URL scope admits. One table runs against four broad scheme patterns as
 * a parameterised test, one test per address; a separate test covers host wildcards, ports and the
 * deny list.
 */
#include <gtest/gtest.h>

#include "core/scopes/url_scope.hpp"

namespace {

struct Case {
  const char* url;
  bool allowed;
};
// gtest finds this by argument lookup and names the address in its output, instead of dumping the
// struct's raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << '"' << c.url << '"'; }

class OpenerScope : public testing::TestWithParam<Case> {};

TEST_P(OpenerScope, Table) {
  pollux::scopes::UrlScope scope({"mailto:*", "tel:*", "http://*", "https://*"}, {});
  EXPECT_EQ(scope.allows(GetParam().url), GetParam().allowed);
}

INSTANTIATE_TEST_SUITE_P(
    Table, OpenerScope,
    testing::Values(Case{"https://example.com/a?b#c", true}, Case{"HTTP://Example.com", true},
                    Case{"http://127.0.0.1/", true}, Case{"https://example.com:443/", true},
                    Case{"mailto:someone@example.com?subject=x", true}, Case{"tel:+86-10-1234", true},
                    Case{"MAILTO:x@y", true}, Case{"  https://example.com", true},
                    Case{"http://192.168.1.20:8080/x", true},
                    Case{"javascript:alert(1)", false}, Case{"JavaScript:alert(1)", false},
                    Case{"java\tscript:alert(1)", false}, Case{"file:///etc/passwd", false},
                    Case{"data:text/html,x", false}, Case{"https://", false}, Case{"mailto", false},
                    Case{"ftp://example.com/", false}, Case{"http://exa mple.com/", false}));

TEST(OpenerScope, DenyAndPortPatterns) {
  // The evil host also fits the allowed wildcard, so its refusal shows that deny wins. The port is
  // part of the match: 5173 passes and 5174 does not.
  pollux::scopes::UrlScope scope({"https://*.example.com/*", "http://localhost:5173/*"},
                                 {"https://evil.example.com/*"});
  EXPECT_TRUE(scope.allows("https://a.example.com/x"));
  EXPECT_FALSE(scope.allows("https://evil.example.com/x"));
  EXPECT_TRUE(scope.allows("http://localhost:5173/app"));
  EXPECT_FALSE(scope.allows("http://localhost:5174/app"));
  EXPECT_FALSE(scope.allows("https://example.org/"));
}

}  // namespace
