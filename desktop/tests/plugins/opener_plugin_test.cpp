/*
 * Checks that the opener refuses addresses and paths outside its scope with an exact message, and
 * that it supplies a page script for links. The script is examined as text and is not run.
 */
#include <gtest/gtest.h>

#include "fake_app.hpp"
#include "plugin_call.hpp"
#include "webhost/plugins/plugins.hpp"

namespace {

// Only refusals: an allowed address would start the user's real programs.
TEST(OpenerPlugin, ScopeRefusesBeforeLaunching) {
  FakeApp app;
  app.config_.opener_scope = {{"mailto:*", "tel:*", "http://*", "https://*"}, {}};
  auto opener = webhost::plugins::make_opener_plugin();
  for (const char* url : {"javascript:alert(1)", "file:///etc/passwd", "ftp://127.0.0.1/", "data:text/html,x",
                          "https://"}) {
    auto answer = call_plugin(*opener, app, "open_url", std::string("{\"url\":\"") + url + "\",\"with\":null}");
    EXPECT_EQ(answer->error, json_text(std::string("Not allowed to open url ") + url));
  }
  // The scope lists URL patterns only, so opening or revealing a file path has nothing to allow
  // it.
  auto path = call_plugin(*opener, app, "open_path", "{\"path\":\"/etc/passwd\",\"with\":null}");
  EXPECT_EQ(path->error, json_text("Not allowed to open path /etc/passwd"));
  auto reveal = call_plugin(*opener, app, "reveal_item_in_dir", "{\"paths\":[\"/etc/passwd\"]}");
  EXPECT_EQ(reveal->error, json_text("Not allowed to reveal path /etc/passwd"));
}

TEST(OpenerPlugin, LinkScriptHandsOffLeavingLinks) {
  auto opener = webhost::plugins::make_opener_plugin();
  auto scripts = opener->page_scripts();
  ASSERT_EQ(scripts.size(), 1u);
  // The script must call the opener's own command and deal with links that ask for a new window.
  EXPECT_NE(scripts[0].find("plugin:opener|open_url"), std::string::npos);
  EXPECT_NE(scripts[0].find("'_blank'"), std::string::npos);
}

}  // namespace
