// open_app_webview through a display-less application: check order, labels, the injected
// script and the reuse of an open window.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "bridge/app_library/app_bridge_library.hpp"
#include "bridge/app_window/app_window.hpp"
#include "fake_app.hpp"

namespace pollux::app_window {
namespace {

struct SlugCase {
  std::string slug, filtered;
};

// Unwanted characters are dropped, not replaced, so different slugs can give one result, and a
// slug made only of other letters becomes empty. The 300-character case shows that nothing is cut
// at that length.
TEST(SanitizeSlug, KeepsAsciiLettersDigitsDashAndUnderscoreInOrder) {
  const SlugCase cases[] = {
      {"a b/c", "abc"},        {"My_App-2", "My_App-2"}, {"my.app", "myapp"},
      {"中文", ""},            {"", ""},                 {"é-x", "-x"},
      {"a\tb\nc", "abc"},      {std::string(300, 'z'), std::string(300, 'z')},
  };
  for (const auto& c : cases) EXPECT_EQ(sanitize_slug(c.slug), c.filtered) << c.slug;
}

TEST(BuildInitScript, PiecesInOrderWithNothingBetween) {
  // The expected heads end without a semicolon; the library's leading ";" closes the last
  // assignment, which is why its first and last characters are asserted before the joined text is
  // compared.
  const std::string library(app_library::app_bridge_library());
  ASSERT_TRUE(library.starts_with(";\n"));
  ASSERT_TRUE(library.ends_with("\n"));
  // A missing api_base and an empty one both become "". Quotes, backslashes and newlines are
  // escaped, whereas U+2028 and "</script>" pass through as they are.
  struct Case {
    std::string token;
    std::optional<std::string> api_base;
    std::string head;
  } cases[] = {
      {"t1", std::nullopt, R"(window.__QUILLMAR_APP_TOKEN__="t1";window.__QUILLMAR_API_BASE__="")"},
      {"t1", std::string(""), R"(window.__QUILLMAR_APP_TOKEN__="t1";window.__QUILLMAR_API_BASE__="")"},
      {"a\"b\\c\nd", std::string("http://10.0.0.2:8080/"),
       R"(window.__QUILLMAR_APP_TOKEN__="a\"b\\c\nd";window.__QUILLMAR_API_BASE__="http://10.0.0.2:8080/")"},
      {"x\u2028y</script>", std::nullopt,
       "window.__QUILLMAR_APP_TOKEN__=\"x\u2028y</script>\";window.__QUILLMAR_API_BASE__=\"\""},
  };
  for (const auto& c : cases) EXPECT_EQ(build_init_script(c.token, c.api_base), c.head + library) << c.token;
}

// The engine would refuse a script that does not parse; Node's parser is the same language.
TEST(BuildInitScript, GuardedScriptParsesAsJavaScript) {
  // A non-zero status means Node could not be run, which skips the test instead of failing it.
  if (std::system("node --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "node is not installed";
  // The process id keeps test processes running at the same time from sharing one file.
  const auto file = std::filesystem::temp_directory_path() / ("app_window_script_" + std::to_string(::getpid()) + ".js");
  {
    // The inner block ends the stream's life, so the text is flushed and the file closed before
    // Node reads it.
    std::ofstream out(file, std::ios::binary);
    // The token gathers characters that could end or alter a JavaScript literal: all three quote
    // kinds, a backslash, "${" and line breaks including U+2028 and U+2029.
    out << origin_guarded(build_init_script("q\"\\\n\u2028\u2029'`${x}", std::nullopt), "http://127.0.0.1:8080");
  }
  // --check only parses, so it does not matter that Node has no `window` or `location`.
  const int status = std::system(("node --check " + file.string()).c_str());
  std::filesystem::remove(file);
  EXPECT_EQ(status, 0);
}

// The origin is compared whole, port included, and the script's text stands unchanged between the
// braces.
TEST(OriginGuarded, RunsTheScriptOnlyForTheExactOrigin) {
  EXPECT_EQ(origin_guarded("S;\n", "http://10.0.0.2:8080"), "if(location.origin===\"http://10.0.0.2:8080\"){S;\n}\n");
}

// GoogleTest builds a new fixture for each test, so windows, recorded calls and sender bindings
// never carry over.
class OpenAppWebview : public ::testing::Test {
 protected:
  FakeApp app;
  applink::AppWindowOrigins senders;

  webhost::Result<void> open(const std::string& slug, const std::string& url, const std::string& token = "tok",
                             std::optional<std::string> api_base = std::nullopt) {
    return open_app_webview(app, senders, slug, url, token, api_base);
  }
};

TEST_F(OpenAppWebview, RefusalsInCheckOrder) {
  struct Case {
    std::string slug, url, error;
  } cases[] = {
      {"notes", "HTTP://x.example/", "只允许打开 http/https 链接"},
      {"notes", " http://x.example/", "只允许打开 http/https 链接"},
      {"", "ftp://x.example/", "只允许打开 http/https 链接"},
      {"", "javascript:alert(1)", "只允许打开 http/https 链接"},
      {"notes", "http://", "URL 解析失败: "},
      {"", "http://", "URL 解析失败: "},
      {"", "http://x.example/", "slug 非法"},
      {"中文", "https://x.example/", "slug 非法"},
  };
  for (const auto& c : cases) {
    auto result = open(c.slug, c.url);
    ASSERT_FALSE(result) << c.url;
    EXPECT_TRUE(result.error().starts_with(c.error)) << c.url << " -> " << result.error();
    // The parser's detail must follow the prefix, but its wording is left open.
    if (c.error == "URL 解析失败: ") {
      EXPECT_GT(result.error().size(), c.error.size());
    }
  }
  EXPECT_TRUE(app.calls.empty());
}

TEST_F(OpenAppWebview, NewWindowSettings) {
  ASSERT_TRUE(open("a b/c", "http://10.0.0.2:8080/app/notes/?x=1", "tok", "http://10.0.0.2:8080/"));
  // The label is "app-webview-" plus the filtered slug, here "a b/c" reduced to "abc".
  ASSERT_EQ(app.calls, (std::vector<std::string>{"create app-webview-abc"}));
  const auto& spec = app.windows.at("app-webview-abc");
  EXPECT_EQ(spec.url, "http://10.0.0.2:8080/app/notes/?x=1");
  EXPECT_FALSE(spec.local);
  EXPECT_EQ(spec.title, "");
  EXPECT_EQ(spec.width, 1100);
  EXPECT_EQ(spec.height, 800);
  EXPECT_EQ(spec.min_width, 640);
  EXPECT_EQ(spec.min_height, 480);
  // Path and query are gone from the origin, and the script's own guard below uses this same
  // value.
  EXPECT_EQ(spec.script_origin, "http://10.0.0.2:8080");
  ASSERT_EQ(spec.init_scripts.size(), 1u);
  EXPECT_EQ(spec.init_scripts[0],
            origin_guarded(build_init_script("tok", "http://10.0.0.2:8080/"), "http://10.0.0.2:8080"));
}

// Parsing lowers the host's case, drops the default port 443 and resolves "/a/../b" to "/b"; both
// the loaded address and the script origin come from that result.
TEST_F(OpenAppWebview, ParsedUrlIsLoaded) {
  ASSERT_TRUE(open("My_App-2", "https://Apps.Example:443/a/../b"));
  EXPECT_EQ(app.windows.at("app-webview-My_App-2").url, "https://apps.example/b");
  EXPECT_EQ(app.windows.at("app-webview-My_App-2").script_origin, "https://apps.example");
}

// A different port on the same host already counts as another origin.
TEST_F(OpenAppWebview, OnlyTheOpeningOriginSendsAppLink) {
  ASSERT_TRUE(open("notes", "http://127.0.0.1:5173/index.html"));
  EXPECT_TRUE(senders.allows("app-webview-notes", "http://127.0.0.1:5173"));
  EXPECT_FALSE(senders.allows("app-webview-notes", "http://127.0.0.1:5174"));
  EXPECT_FALSE(senders.allows("app-webview-notes", "http://evil.example"));
}

// "my.app" and "myapp" filter to the same label, so the second call meets the first call's window.
// Its token and API base go unused, because the window keeps the scripts it was created with.
TEST_F(OpenAppWebview, OpenWindowIsNavigatedAndFocusedAndKeepsItsFirstScript) {
  ASSERT_TRUE(open("my.app", "http://127.0.0.1:5173/", "first", "http://base-1/"));
  const auto first_scripts = app.windows.at("app-webview-myapp").init_scripts;
  ASSERT_TRUE(open("myapp", "http://127.0.0.2:9000/second", "second", "http://base-2/"));
  EXPECT_EQ(app.calls, (std::vector<std::string>{"create app-webview-myapp",
                                                 "navigate app-webview-myapp http://127.0.0.2:9000/second",
                                                 "focus app-webview-myapp"}));
  EXPECT_EQ(app.windows.at("app-webview-myapp").init_scripts, first_scripts);
  // The second origin gets no AppLink either: the window is still the first origin's app.
  EXPECT_TRUE(senders.allows("app-webview-myapp", "http://127.0.0.1:5173"));
  EXPECT_FALSE(senders.allows("app-webview-myapp", "http://127.0.0.2:9000"));
}

TEST_F(OpenAppWebview, FailedNavigationIsReportedAndNothingIsFocused) {
  ASSERT_TRUE(open("notes", "http://127.0.0.1:5173/"));
  app.navigate_ok = false;
  auto result = open("notes", "http://127.0.0.1:5173/other");
  ASSERT_FALSE(result);
  // A focus call would have been recorded after the navigation, so finding the navigation last
  // proves there was none.
  EXPECT_EQ(app.calls.back(), "navigate app-webview-notes http://127.0.0.1:5173/other");
}

TEST_F(OpenAppWebview, FailedCreationKeepsTheWinnersSender) {
  // Binding the label beforehand plays the part of another call that opened the window first; the
  // failed creation for a second origin must neither remove nor replace that binding.
  ASSERT_TRUE(senders.bind("app-webview-notes", "http://127.0.0.1:5173/"));
  app.create_error = "a window with label `app-webview-notes` already exists";
  auto result = open("notes", "http://127.0.0.9:1/");
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), app.create_error);
  EXPECT_TRUE(senders.allows("app-webview-notes", "http://127.0.0.1:5173"));
  EXPECT_FALSE(senders.allows("app-webview-notes", "http://127.0.0.9:1"));
}

}  // namespace
}  // namespace pollux::app_window
