/*
 * Runs the window commands against FakeApp and compares its call list, so both the choice of
 * action and its order are checked. The external-link command gets a recording opener instead, so
 * no real browser is started.
 */
#include <gtest/gtest.h>

#include "fake_app.hpp"
#include "host/windows/window_commands.hpp"

namespace {

using namespace pollux::windows;
using Calls = std::vector<std::string>;

// The label drops the dash, so "a-b" and "ab" both map to topic-ab and the second call only
// focuses. The address keeps the id as first given.
TEST(OpenTopicWindow, CreatesThenOnlyFocuses) {
  FakeApp app;
  ASSERT_TRUE(open_topic_window(app, "a-b").ok());
  EXPECT_EQ(app.windows.at("topic-ab").url, "index.html?topic=a-b&popup=1");
  ASSERT_TRUE(open_topic_window(app, "ab").ok());
  EXPECT_EQ(app.calls, (Calls{"create topic-ab", "focus topic-ab"}));
  EXPECT_EQ(app.windows.at("topic-ab").url, "index.html?topic=a-b&popup=1");  // not reloaded
}

TEST(OpenTopicWindow, CreationFailureIsTheAnswer) {
  FakeApp app;
  app.create_error = "a window labelled topic-x exists";
  auto opened = open_topic_window(app, "x");
  ASSERT_FALSE(opened.ok());
  EXPECT_EQ(opened.error(), "a window labelled topic-x exists");
}

// The scheme check is exact: capitals and a leading space are refused like a foreign scheme, and
// no window call is made.
TEST(OpenBrowserWindow, RefusesBeforeAnythingElse) {
  FakeApp app;
  for (const char* url : {"file:///etc/passwd", "HTTP://a/", " https://a/", "mailto:x@y"}) {
    auto opened = open_browser_window(app, url, std::nullopt);
    ASSERT_FALSE(opened.ok());
    EXPECT_EQ(opened.error(), "只允许打开 http/https 链接");
  }
  EXPECT_TRUE(app.calls.empty());
}

TEST(OpenBrowserWindow, ParseFailure) {
  FakeApp app;
  // Gets past the scheme check and fails in the parser, hence the different message.
  auto opened = open_browser_window(app, "https://", false);
  ASSERT_FALSE(opened.ok());
  EXPECT_EQ(opened.error(), "URL 解析失败: empty host");
  EXPECT_TRUE(app.calls.empty());
}

// No flag and false share inapp-browser: the second call navigates it, then focuses it. True gets
// a separate inapp-viewer. The address is normalised on the way, with the host in lower case and a
// slash added.
TEST(OpenBrowserWindow, ReusesPlainAndBareWindowsSeparately) {
  FakeApp app;
  ASSERT_TRUE(open_browser_window(app, "http://127.0.0.1:8000/a", std::nullopt).ok());
  ASSERT_TRUE(open_browser_window(app, "https://EXAMPLE.com", false).ok());
  ASSERT_TRUE(open_browser_window(app, "http://127.0.0.1:6080/vnc.html", true).ok());
  EXPECT_EQ(app.calls, (Calls{"create inapp-browser", "navigate inapp-browser https://example.com/",
                              "focus inapp-browser", "create inapp-viewer"}));
  EXPECT_EQ(app.windows.at("inapp-browser").title, "浏览器");
  EXPECT_FALSE(app.windows.at("inapp-browser").local);
  EXPECT_EQ(app.windows.at("inapp-viewer").title, "远程浏览器 (noVNC)");
}

TEST(OpenBrowserWindow, NavigationFailureIsNotFocused) {
  FakeApp app;
  ASSERT_TRUE(open_browser_window(app, "http://127.0.0.1/", false).ok());
  app.navigate_ok = false;
  auto opened = open_browser_window(app, "http://127.0.0.1/b", false);
  ASSERT_FALSE(opened.ok());
  // A focus after the failed navigation would be the last entry instead.
  EXPECT_EQ(app.calls.back(), "navigate inapp-browser http://127.0.0.1/b");
}

TEST(OpenExternalUrl, PassesTheTextUnchanged) {
  std::vector<std::string> opened;
  // Records before failing, so the final list shows which addresses reached it: the file one did
  // not, and the first kept its capitals and space.
  OpenUrl opener = [&](const std::string& url) -> webhost::Result<void> {
    opened.push_back(url);
    if (url.find("fail") != std::string::npos) return webhost::fail("no default browser");
    return {};
  };
  EXPECT_TRUE(open_external_url("https://EXAMPLE.com/a b", opener).ok());
  EXPECT_EQ(open_external_url("file:///x", opener).error(), "只允许打开 http/https 链接");
  EXPECT_EQ(open_external_url("http://fail", opener).error(), "no default browser");
  EXPECT_EQ(opened, (Calls{"https://EXAMPLE.com/a b", "http://fail"}));
}

}  // namespace
