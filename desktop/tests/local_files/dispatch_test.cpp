// The local-folder rows of the real command table, driven as the framework would.
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "fake_app.hpp"
#include "host/commands.hpp"

namespace local_files_test {
namespace {
using pollux::testing::Answer;
using pollux::testing::RecordingReply;

// The handler's true only means that it took the command. A refusal by the command itself is found
// in the returned reply, so callers must look at its kind or text.
std::shared_ptr<RecordingReply> call(webhost::App& app, const std::string& command, const std::string& args) {
  auto reply = std::make_shared<RecordingReply>();
  webhost::Invocation invocation{command, args, "main", "pollux://localhost", reply};
  EXPECT_TRUE(pollux::host::invoke_handler()(app, invocation));
  return reply;
}

TEST(LocalFilesDispatch, BytesTravelBothWaysAndTheScanIsARecordList) {
  pollux::testing::FakeApp app;
  std::string pattern = (std::filesystem::temp_directory_path() / "local_dispatch_XXXXXX").string();
  // mkdtemp writes the real name over the X's, so the string must be writable and holds the
  // folder's path from here on.
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  // Held as JSON so that dump() adds the quotes and escapes when the path is spliced into the
  // arguments.
  const nlohmann::json root = pattern;
  EXPECT_EQ(call(app, "local_write", R"({"root":)" + root.dump() + R"(,"path":"a.bin","data":[0,255,7]})")->first().json,
            "null");
  EXPECT_EQ(call(app, "local_write", R"({"root":)" + root.dump() + R"(,"path":"empty","data":[]})")->first().json,
            "null");
  const Answer read = call(app, "local_read", R"({"root":)" + root.dump() + R"(,"path":"a.bin"})")->first();
  EXPECT_EQ(read.kind, Answer::Bytes);
  EXPECT_EQ(read.bytes, (std::vector<std::uint8_t>{0, 255, 7}));
  const Answer scan = call(app, "local_scan", R"({"root":)" + root.dump() + "}")->first();
  // The ordered type keeps the keys as sent. Plain json would sort them, putting "is_dir" first,
  // and the key check below would fail.
  const auto entries = nlohmann::ordered_json::parse(scan.json);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0]["path"], "a.bin");
  EXPECT_EQ(entries[1]["size"], 0);
  EXPECT_EQ(entries[0].begin().key(), "path");
  // "." resolves to the root itself, which must come back as a rejection with the message as a
  // JSON string.
  const Answer refused = call(app, "local_delete", R"({"root":)" + root.dump() + R"(,"path":"."})")->first();
  EXPECT_EQ(refused.kind, Answer::Rejected);
  EXPECT_EQ(refused.json, R"("不能删除本地根目录")");
  std::filesystem::remove_all(pattern);
}

}  // namespace
}  // namespace local_files_test
