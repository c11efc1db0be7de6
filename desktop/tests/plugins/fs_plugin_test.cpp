/*
 * Checks the file commands on real files in temporary folders: reading, writing, appending, open
 * handles and refusals. The fixture points the home variables at one folder, inside the scope, and
 * keeps a second folder outside it as the place no write may reach. Open files are known by
 * resource ids held in the shared FakeApp, which is why a separate resources plug-in can close
 * what the file plug-in opened.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "fake_app.hpp"
#include "plugin_call.hpp"
#include "temp_folder.hpp"
#include "plugins/resources_plugin.hpp"
#include "webhost/plugins/plugins.hpp"

namespace {

// gtest builds a new fixture for each test, so folders, app state and resource ids start afresh.
struct FsFixture : testing::Test {
  TempFolder home;
  TempFolder outside;
  FakeApp app;
  std::unique_ptr<webhost::Plugin> fs = webhost::plugins::make_fs_plugin();
  std::unique_ptr<webhost::Plugin> resources = std::make_unique<webhost::plugins::ResourcesPlugin>();
  void SetUp() override {
    ::setenv("HOME", home.path().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home.path() / ".config").c_str(), 1);
    app.config_.fs_scope = {{"$HOME/**", "$DOWNLOAD/**"}, {}};
  }
  std::string at(const char* name) const { return (home.path() / name).string(); }
};

TEST_F(FsFixture, WriteAndReadInsideTheScope) {
  // Bytes 104 and 105 are "hi"; the appended 33 is "!", which makes "hi!". Without the append
  // option the second write would be expected to replace the first.
  auto written = call_plugin(*fs, app, "write_file",
                             "{\"path\":" + json_text(at("a.txt")) + ",\"data\":[104,105],\"options\":{}}");
  ASSERT_EQ(written->json, "null") << written->error.value_or("");
  auto appended = call_plugin(*fs, app, "write_file",
                              "{\"path\":" + json_text(at("a.txt")) + ",\"data\":[33],\"options\":{\"append\":true}}");
  ASSERT_EQ(appended->json, "null");
  auto read = call_plugin(*fs, app, "read_file", "{\"path\":" + json_text(at("a.txt")) + "}");
  ASSERT_TRUE(read->bytes.has_value());
  EXPECT_EQ(std::string(read->bytes->begin(), read->bytes->end()), "hi!");
}

TEST_F(FsFixture, RefusesPathsOutsideTheScope) {
  std::filesystem::create_symlink(outside.path(), home.path() / "escape");
  // Four ways out: a plain outside path, a link in home that leads outside, a climb with "..", and
  // a relative path. The error must quote the path as it was given, not a resolved form.
  for (const std::string& path : {(outside.path() / "x").string(), at("escape/x"), at("../x"), std::string("rel")}) {
    auto written = call_plugin(*fs, app, "write_file", "{\"path\":" + json_text(path) + ",\"data\":[1]}");
    ASSERT_TRUE(written->error.has_value()) << path;
    EXPECT_EQ(*written->error, json_text("forbidden path: " + path));
  }
  // An error alone would not prove that nothing was written, so the outside folder is checked too.
  EXPECT_TRUE(std::filesystem::is_empty(outside.path()));
  auto read = call_plugin(*fs, app, "read_file", "{\"path\":\"/etc/hostname\"}");
  EXPECT_EQ(read->error, json_text("forbidden path: /etc/hostname"));
}

size_t open_descriptors() {
  // Listing the folder itself takes a descriptor, but it is counted in each call, so differences
  // between two calls remain exact.
  return static_cast<size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}));
}

TEST_F(FsFixture, OpenWriteAndClose) {
  size_t before = open_descriptors();
  auto opened = call_plugin(*fs, app, "open",
                            "{\"path\":" + json_text(at("b.bin")) + ",\"options\":{\"write\":true,\"create\":true}}");
  ASSERT_TRUE(opened->json.has_value()) << opened->error.value_or("");
  std::string rid = *opened->json;
  auto wrote = call_plugin(*fs, app, "write", "{\"rid\":" + rid + ",\"data\":[1,2,3]}");
  EXPECT_EQ(wrote->json, "3");
  // The file must stay open between commands, costing exactly one descriptor, and closing its id
  // must give that descriptor back.
  EXPECT_EQ(open_descriptors(), before + 1);
  EXPECT_EQ(call_plugin(*resources, app, "close", "{\"rid\":" + rid + "}")->json, "null");
  EXPECT_EQ(open_descriptors(), before);
  EXPECT_EQ(std::filesystem::file_size(at("b.bin")), 3u);
  // A closed id must be refused rather than reach a file.
  auto after = call_plugin(*fs, app, "write", "{\"rid\":" + rid + ",\"data\":[1]}");
  EXPECT_EQ(after->error, json_text("resource id " + rid + " is invalid"));
}

TEST_F(FsFixture, AnOpenFileIsNoImageAndAnImageNoFile) {
  auto image = webhost::plugins::make_image_plugin();
  auto made = call_plugin(*image, app, "new", "{\"rgba\":[1,2,3,4],\"width\":1,\"height\":1}");
  auto opened = call_plugin(*fs, app, "open", "{\"path\":" + json_text(at("c.bin")) + ",\"options\":{\"write\":true,\"create\":true}}");
  ASSERT_TRUE(made->json && opened->json);
  // Both kinds draw ids from the same app, so they must differ. Each plug-in must also check the
  // kind behind an id: the file command calls the image's id invalid, while the image command says
  // the file is not an image.
  EXPECT_NE(*made->json, *opened->json);
  EXPECT_EQ(call_plugin(*fs, app, "write", "{\"rid\":" + *made->json + ",\"data\":[1]}")->error,
            json_text("resource id " + *made->json + " is invalid"));
  EXPECT_EQ(call_plugin(*image, app, "size", "{\"rid\":" + *opened->json + "}")->error,
            json_text("resource id " + *opened->json + " is not an image"));
}

TEST_F(FsFixture, ReadErrorsCarryTheSystemText) {
  auto missing = call_plugin(*fs, app, "read_file", "{\"path\":" + json_text(at("none")) + "}");
  EXPECT_EQ(missing->error, json_text("No such file or directory (os error 2)"));
  auto folder = call_plugin(*fs, app, "read_file", "{\"path\":" + json_text(home.path().string()) + "}");
  EXPECT_EQ(folder->error, json_text("Is a directory (os error 21)"));
}

}  // namespace
