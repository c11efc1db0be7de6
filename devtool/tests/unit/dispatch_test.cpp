// Commands run through the factory with a scripted HTTP client: no network.
#include "cli/dispatch.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <sstream>

#include "cli/usage.hpp"

namespace qm::cli {
namespace {

// Stands in for the network: send records the request and hands back the next queued reply. Each
// expected request needs its reply pushed first, because front on an empty deque is undefined
// behaviour.
class ScriptedHttp : public net::Client {
 public:
  std::deque<Result<net::Response>> replies;
  std::vector<net::Request> seen;
  Result<net::Response> send(const net::Request& r) override {
    seen.push_back(r);
    auto reply = replies.front();
    replies.pop_front();
    return reply;
  }
};

// Members are built in the order written, so the streams, http and store exist before factory
// takes them. The store's lambda holds this, so a Harness must stay where it was built.
struct Harness {
  std::istringstream in;
  std::ostringstream out, err;
  ScriptedHttp http;
  std::filesystem::path home = std::filesystem::temp_directory_path() / ("qm-unit-" + std::to_string(::getpid()));
  config::Store store{[this]() -> Result<std::filesystem::path> { return home; }};
  Factory factory{{in, out, err, -1}, http, store};

  int run(std::vector<std::string> args) { return dispatch(factory, args); }
};

TEST(Usage, IsTheFixedText) {
  EXPECT_EQ(kUsage.size(), 962u);
  EXPECT_EQ(std::count(kUsage.begin(), kUsage.end(), '\n'), 13);
}

TEST(Dispatch, StatusPrintsThePrettyReply) {
  Harness h;
  // A folder left by an earlier process with the same id would otherwise carry its config into
  // this test.
  std::filesystem::remove_all(h.home);
  ASSERT_TRUE(h.store.save({"http://d", "t", "m", "u", ""}).ok());
  h.http.replies.push_back(net::Response{200, R"({"b":1,"a":"x"})"});
  EXPECT_EQ(h.run({"status", "my app"}), 0);
  EXPECT_EQ(h.out.str(), "{\n  \"a\": \"x\",\n  \"b\": 1\n}\n");
  ASSERT_EQ(h.http.seen.size(), 1u);
  EXPECT_EQ(h.http.seen[0].url, "http://d/api/apps/my%20app/status");
  EXPECT_EQ(h.http.seen[0].headers,
            (net::Headers{{"Authorization", "Bearer t"}, {"X-MC-Token", "m"}}));
  std::filesystem::remove_all(h.home);
}

TEST(Dispatch, FailuresEndWithTheMessageAndStatus1) {
  Harness h;
  std::filesystem::remove_all(h.home);
  ASSERT_TRUE(h.store.save({"http://d", "t", "", "u", ""}).ok());
  h.http.replies.push_back(Error{"connection refused"});
  EXPECT_EQ(h.run({"logs", "a"}), 1);
  EXPECT_EQ(h.err.str(), "✗ 请求失败: connection refused\n");
  std::filesystem::remove_all(h.home);
}

TEST(Dispatch, MissingHomeFolderFailsTheSaveInsteadOfWritingHere) {
  Harness h;
  config::Store noHome{[]() -> Result<std::filesystem::path> { return fail("无法确定用户主目录"); }};
  Factory f{{h.in, h.out, h.err, -1}, h.http, noHome};
  // The reply holds a token, so the login itself succeeds and the failure comes from saving, where
  // the store asks for the home folder.
  h.http.replies.push_back(net::Response{200, R"({"token":"t"})"});
  EXPECT_EQ(dispatch(f, {"login", "--device", "d", "--user", "u", "--pass", "p"}), 1);
  EXPECT_EQ(h.err.str(), "✗ 保存配置失败: 无法确定用户主目录\n");
}

}  // namespace
}  // namespace qm::cli
