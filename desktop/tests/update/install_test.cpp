// Installation over a scripted HTTP client, with downloads signed at test time by minisign.
#include "host/update/install.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "fake_http.hpp"
#include "host/update/file_install.hpp"
#include "test_support.hpp"

namespace pollux::update {
namespace {

using testing::FakeHttpClient;
using testing::json_answer;
using testing::ScriptedAnswer;
using testing::SigningKey;
using testing::TempDir;
namespace fs = std::filesystem;

// FakeHttpClient looks these addresses up as exact map keys, so no request leaves the process.
const std::string kEndpoint = "https://updates.example.test/latest.json";
const std::string kDownload = "https://dl.example.test/pollux-2.3.0";
// Status payloads are JSON strings, so the inner quotes belong to the expected value. Progress
// payloads are bare numbers.
const std::string kFoundText = "\"发现新版本 2.3.0，开始下载…\"";
const std::string kDoneText = "\"下载完成，正在安装…\"";

// Collects what the install asks of its surroundings. The platform hooks append here instead of
// starting, opening or ending anything, so a test can check both what happened and what did not.
struct Recorded {
  std::vector<std::pair<std::string, std::string>> events;
  std::vector<std::pair<fs::path, std::vector<std::string>>> started;
  std::vector<fs::path> opened;
  std::vector<int> exits;
};

// Runs the real install code against scripted HTTP answers and recording hooks. The keys are made
// once for the suite, while GoogleTest builds a new fixture object for each test, giving each its
// own folder, HTTP script and record.
class InstallUpdate : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    keys_ = new TempDir;
    key_ = new SigningKey(SigningKey::make(keys_->path(), "release"));
    other_ = new SigningKey(SigningKey::make(keys_->path(), "other"));
  }
  static void TearDownTestSuite() {
    delete key_;
    delete other_;
    delete keys_;
  }

  void SetUp() override {
    fs::create_directory(dir_ / "app");
    fs::create_directory(dir_ / "tmp");
    program_ = dir_ / "app" / "pollux";
    // Tests compare against this content to see whether the program was replaced. The mode set
    // next, 0750, differs from the common 0755, so a replacement that fell back to usual
    // permissions would be noticed.
    testing::write_file(program_, "old build");
    ::chmod(program_.c_str(), 0750);
  }

  // A build signed by `key`, offered by the manifest and downloaded in `pieces`.
  void offer(const std::string& build, const SigningKey& key, std::vector<std::string> pieces = {}) {
    // Kept in the key folder, so that signing leaves nothing in dir_, whose contents the tests
    // inspect. Each call overwrites the previous build.
    const fs::path file = keys_->path() / "offered.bin";
    testing::write_file(file, build);
    const std::string signature = testing::base64(key.sign_file(file));
    // Base64 holds no character that JSON must escape, so the signature can be joined in as text.
    // The version has a leading v here, while the events and the installer's file name are
    // expected to show plain 2.3.0.
    http_.answers[kEndpoint] = json_answer(
        R"({"version":"v2.3.0","platforms":{"linux-x86_64":{"url":")" + kDownload + R"(","signature":")" +
        signature + R"("}}})");
    // An empty list means the whole build in one piece. To deliver an empty body, pass one empty
    // string, as the EmptyBody case does. The signature always covers build, even when pieces say
    // otherwise.
    if (pieces.empty()) pieces = {build};
    http_.answers[kDownload] = ScriptedAnswer{200, pieces, {}};
  }

  // Errors from building the client and from running the install come back through the same
  // result, so a test sees one error text whichever step failed.
  webhost::Result<InstallOutcome> install(const std::string& version = "2.2.3") {
    webhost::AppConfig config;
    config.identity = {"Quillmar", version, "test.quillmar.app"};
    config.plugin_settings_json =
        nlohmann::json{{"updater", {{"endpoints", {kEndpoint}}, {"pubkey", key_->public_setting()}}}}.dump();
    auto client = build_updater_with_headers(config, {"inst-1", std::nullopt, "beta"},
                                             ProcessInfo{program_, {"--tray", "two words"}});
    if (!client) return webhost::fail(client.error());
    // The exit hook only records the code and returns, so run_install_update carries on to its
    // return value and the tests can check the outcome as well as the exit code.
    InstallPlatform platform{
        .temp_dir = dir_ / "tmp",
        .start_program = [this](const fs::path& p, const std::vector<std::string>& a) -> webhost::Result<void> {
          seen_.started.emplace_back(p, a);
          return {};
        },
        .open_with_default_app = [this](const fs::path& f) -> webhost::Result<void> {
          seen_.opened.push_back(f);
          return {};
        },
        .exit = [this](int code) { seen_.exits.push_back(code); },
    };
    return run_install_update(*client, http_, [this](const std::string& e, const std::string& p) {
      seen_.events.emplace_back(e, p);
    }, platform);
  }

  // Events are not part of this check, because a refused install may already have reported its
  // status and progress. Tests compare those separately.
  bool nothing_written_or_started() {
    return testing::read_file(program_) == "old build" && fs::is_empty(dir_ / "tmp") && seen_.started.empty() &&
           seen_.opened.empty() && seen_.exits.empty();
  }

  static inline TempDir* keys_;
  static inline SigningKey* key_;
  static inline SigningKey* other_;
  TempDir dir_;
  fs::path program_;
  FakeHttpClient http_;
  Recorded seen_;
};

using Events = std::vector<std::pair<std::string, std::string>>;

TEST_F(InstallUpdate, ElfBuildReplacesTheProgramAndStartsItWithTheSameArguments) {
  // The pieces hold 100, 50 and 25 bytes. Progress is a running total, so the expected payloads
  // are 100, 150 and 175.
  const std::string build = "\x7f" "ELF" + std::string(171, 'x');  // 175 bytes
  offer(build, *key_, {build.substr(0, 100), build.substr(100, 50), build.substr(150)});

  const auto outcome = install();
  ASSERT_TRUE(outcome) << outcome.error();
  EXPECT_EQ(*outcome, InstallOutcome::InstallerStarted);
  EXPECT_EQ(seen_.events, (Events{{"client-update://status", kFoundText},
                                  {"client-update://progress", "100"},
                                  {"client-update://progress", "150"},
                                  {"client-update://progress", "175"},
                                  {"client-update://status", kDoneText}}));
  EXPECT_EQ(testing::read_file(program_), build);
  struct stat st {};
  ASSERT_EQ(::stat(program_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0750u);
  ASSERT_EQ(seen_.started.size(), 1u);
  EXPECT_EQ(seen_.started[0].first, program_);
  EXPECT_EQ(seen_.started[0].second, (std::vector<std::string>{"--tray", "two words"}));
  EXPECT_EQ(seen_.exits, std::vector<int>{0});
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "app"), fs::directory_iterator()), 1);  // no leftovers
}

TEST_F(InstallUpdate, DownloadSendsIdentifyingHeadersAndOctetStreamAccept) {
  offer("\x7f" "ELF build", *key_);
  ASSERT_TRUE(install());
  // Request 0 fetches the manifest and request 1 the build. The account id was not given, so it
  // has no header in either the list or its order.
  ASSERT_EQ(http_.requests.size(), 2u);
  EXPECT_EQ(http_.requests[1].url, kDownload);
  EXPECT_EQ(http_.requests[1].headers, (Headers{{"X-Install-Id", "inst-1"}, {"X-Channel", "beta"},
                                                {"Accept", "application/octet-stream"}}));
}

TEST_F(InstallUpdate, DebianPackageIsWrittenToANewPrivateFolderAndOpened) {
  // The text opens with the ar archive signature and the debian-binary member name that begin a
  // Debian package, which selects the open-with-default-app route instead of replacing the
  // program.
  const std::string package = "!<arch>\ndebian-binary   payload";
  offer(package, *key_);
  ASSERT_TRUE(install());
  ASSERT_EQ(seen_.opened.size(), 1u);
  const fs::path file = seen_.opened[0];
  EXPECT_EQ(file.filename(), "Quillmar-2.3.0-installer.deb");
  EXPECT_EQ(file.parent_path().parent_path(), dir_ / "tmp");
  EXPECT_EQ(file.parent_path().filename().string().substr(0, 23), "Quillmar-2.3.0-updater-");
  // The prefix checked above is 23 characters long, which leaves 6 for the part that makes the
  // folder name unique.
  EXPECT_EQ(file.parent_path().filename().string().size(), 29u);
  EXPECT_EQ(fs::status(file.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(testing::read_file(file), package);
  EXPECT_EQ(testing::read_file(program_), "old build");
  EXPECT_EQ(seen_.exits, std::vector<int>{0});
}

TEST_F(InstallUpdate, NoNewerBuildAnswersFalseWithoutEvents) {
  offer("\x7f" "ELF build", *key_);
  const auto outcome = install("2.3.0");
  ASSERT_TRUE(outcome);
  EXPECT_EQ(*outcome, InstallOutcome::NoUpdate);
  EXPECT_TRUE(seen_.events.empty());
  // Only the manifest was requested: an offered version equal to the installed one ends the run
  // before any download.
  EXPECT_EQ(http_.requests.size(), 1u);
  EXPECT_TRUE(nothing_written_or_started());
}

TEST_F(InstallUpdate, ManifestErrorFailsWithoutEvents) {
  http_.answers[kEndpoint] = json_answer(R"({"version":"2.3.0"})");
  const auto outcome = install();
  ASSERT_FALSE(outcome);
  EXPECT_EQ(outcome.error(), "the `url` field was not set on the updater response");
  EXPECT_TRUE(seen_.events.empty());
}

TEST_F(InstallUpdate, DownloadStatus404FailsAfterTheFirstStatus) {
  offer("\x7f" "ELF build", *key_);
  // Replaces the good answer set by offer. The fake client passes pieces to the sink only for a
  // 2xx status, so this body causes no progress event.
  http_.answers[kDownload] = ScriptedAnswer{404, {"<html>not here</html>"}, {}};
  const auto outcome = install();
  ASSERT_FALSE(outcome);
  EXPECT_EQ(outcome.error(), "`Download request failed with status: 404 Not Found`");
  EXPECT_EQ(seen_.events, (Events{{"client-update://status", kFoundText}}));
  EXPECT_TRUE(nothing_written_or_started());
}

TEST_F(InstallUpdate, TransportFailureDuringDownloadGivesTheClientText) {
  offer("\x7f" "ELF build", *key_);
  // With an error text set, the fake client fails before it looks at the status, so the 0 has no
  // effect.
  http_.answers[kDownload] = ScriptedAnswer{0, {}, "error sending request: connection reset"};
  EXPECT_EQ(install().error(), "error sending request: connection reset");
}

struct RefusedCase {
  std::string name;
  std::string build;     // what the manifest's signature is made over
  std::string served;    // what the download delivers
  bool other_key;
  std::string error;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class RefusedInstall : public InstallUpdate, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedInstall, NothingIsWrittenOrStarted) {
  const auto& c = GetParam();
  offer(c.build, c.other_key ? *other_ : *key_, {c.served});
  const auto outcome = install();
  ASSERT_FALSE(outcome);
  EXPECT_EQ(outcome.error(), c.error);
  ASSERT_FALSE(seen_.events.empty());
  // The last event is the finished-download status, so the refusal comes after the whole body has
  // arrived and been announced, yet before anything is written.
  EXPECT_EQ(seen_.events.back(), (std::pair<std::string, std::string>{"client-update://status", kDoneText}));
  EXPECT_TRUE(nothing_written_or_started());
}

// ForgedContent has the same length as the signed build, so only the signature can tell them
// apart. The last two cases are correctly signed, which shows that a valid signature does not make
// an unrecognised format acceptable.
INSTANTIATE_TEST_SUITE_P(
    Downloads, RefusedInstall,
    ::testing::Values(
        RefusedCase{"SignedWithAnotherKey", "\x7f" "ELF build", "\x7f" "ELF build", true,
                    "The signature was created with a different key than the one provided"},
        RefusedCase{"ForgedContent", "\x7f" "ELF build", "\x7f" "ELF evil!", false, "The signature verification failed"},
        RefusedCase{"EmptyBody", "\x7f" "ELF build", "", false, "The signature verification failed"},
        RefusedCase{"UnknownKind", "#!/bin/sh\necho hi\n", "#!/bin/sh\necho hi\n", false,
                    "invalid updater binary format"},
        RefusedCase{"WindowsInstaller", "MZ\x90\x00", "MZ\x90\x00", false, "invalid updater binary format"}),
    [](const auto& info) { return info.param.name; });

// The target must already exist: a missing one gives the error for ENOENT, which is 2, and neither
// the target nor a temporary file is created.
TEST(ReplaceFileAtomically, FailsWithTheSystemTextAndLeavesNoTemporaryFile) {
  TempDir dir;
  const auto missing = replace_file_atomically(dir / "absent", testing::bytes_of("x"));
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "No such file or directory (os error 2)");
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

}  // namespace
}  // namespace pollux::update
