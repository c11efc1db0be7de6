// The updater against a real HTTPS server on 127.0.0.1, trusted through a CA made for this run.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "host/update/commands.hpp"
#include "host/update/download.hpp"
#include "test_support.hpp"

namespace pollux::update {
namespace {

using testing::SigningKey;
using testing::TempDir;
namespace fs = std::filesystem;

// Runs one HTTPS server, one CA and two signing keys for the whole suite, held in statics that its
// tests share. Tests give their served files distinct names, because nothing clears the folder
// between them. SelfUpdate inherits this setup and GoogleTest runs it again for that suite, so
// teardown has to leave the statics ready for a second round.
class HttpsUpdate : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    for (const char* proxy : {"http_proxy", "https_proxy", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"}) ::unsetenv(proxy);
    dir_ = new TempDir;
    const auto& d = dir_->path();
    fs::create_directory(d / "files");
    testing::write_file(d / "server.ext", "subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n");
    // The order matters: the first step makes the CA, the second the server's key and signing
    // request, and the third signs that request with the CA. With -nodes the keys stay
    // unencrypted, so no step waits for a passphrase.
    const std::vector<std::vector<std::string>> steps = {
        {"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
         "-keyout", (d / "ca.key").string(), "-out", (d / "ca.pem").string(), "-days", "2", "-subj", "/CN=update test CA"},
        {"openssl", "req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
         (d / "server.key").string(), "-out", (d / "server.csr").string(), "-subj", "/CN=127.0.0.1"},
        {"openssl", "x509", "-req", "-in", (d / "server.csr").string(), "-CA", (d / "ca.pem").string(), "-CAkey",
         (d / "ca.key").string(), "-CAcreateserial", "-out", (d / "server.pem").string(), "-days", "2", "-extfile",
         (d / "server.ext").string()},
    };
    for (const auto& step : steps) ASSERT_EQ(testing::run_process(step, d / "openssl.log"), 0) << step[1];
    key_ = new SigningKey(SigningKey::make(d, "release"));
    other_ = new SigningKey(SigningKey::make(d, "other"));

    server_ = testing::start_process({"node", SERVER_SCRIPT, (d / "server.pem").string(), (d / "server.key").string(),
                                      d.string()},
                                     d / "server.out");
    ASSERT_TRUE(testing::wait_for_file(d / "server.out"));
    // The script is given no port, so the first line of its output supplies it. Waiting for the
    // newline keeps a half-written number, such as 43 out of 43817, from being used. With 1000
    // tries 10 ms apart, the loop gives up after about ten seconds.
    for (int i = 0; i < 1000 && port_.empty(); ++i) {
      const std::string out = testing::read_file(d / "server.out");
      if (out.find('\n') != std::string::npos) port_ = out.substr(0, out.find('\n'));
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_FALSE(port_.empty()) << "the test server did not start";
  }
  static void TearDownTestSuite() {
    // When setup stops early this is still -1, and kill with -1 would signal every process this
    // user may signal.
    if (server_ > 0) {
      ::kill(server_, SIGTERM);
      testing::wait_process(server_);
    }
    server_ = -1;
    // The wait loop in SetUpTestSuite runs only while this is empty, so an old port would be kept
    // for the next suite's server.
    port_.clear();
    delete key_;
    delete other_;
    delete dir_;
  }

  static std::string url(const std::string& name) { return "https://127.0.0.1:" + port_ + "/" + name; }
  static fs::path ca() { return dir_->path() / "ca.pem"; }
  static void serve(const std::string& name, const std::string& body) { testing::write_file(dir_->path() / "files" / name, body); }

  // Serves `build` signed by `key` and a manifest offering it as 2.3.0.
  static void offer(const std::string& manifest_name, const std::string& build_name, const std::string& build,
                    const SigningKey& key) {
    // The build has to be on disk first, since sign_file reads it from there. The manifest then
    // carries the whole signature text as base64.
    serve(build_name, build);
    const std::string signature = testing::base64(key.sign_file(dir_->path() / "files" / build_name));
    serve(manifest_name, nlohmann::json{{"version", "2.3.0"},
                                        {"platforms", {{"linux-x86_64", {{"url", url(build_name)},
                                                                         {"signature", signature}}}}}}
                             .dump());
  }

  // Version 2.2.3 is below the offered 2.3.0, so an update is found. The public key is that of
  // key_ whichever key signed the build, which is why a build signed by other_ is refused.
  static webhost::AppConfig config_for(const std::string& endpoint) {
    webhost::AppConfig config;
    config.identity = {"Quillmar", "2.2.3", "test.quillmar.app"};
    config.plugin_settings_json =
        nlohmann::json{{"updater", {{"endpoints", {endpoint}}, {"pubkey", key_->public_setting()}}}}.dump();
    return config;
  }

  // The raw headers of the last request for `name`, as name/value pairs.
  static std::vector<std::pair<std::string, std::string>> last_request_headers(const std::string& name) {
    std::vector<std::pair<std::string, std::string>> headers;
    std::istringstream lines(testing::read_file(dir_->path() / "requests.jsonl"));
    for (std::string line; std::getline(lines, line);) {
      const auto request = nlohmann::json::parse(line);
      if (request["url"] != "/" + name) continue;
      // Clearing at each match leaves only the newest request's headers. They are stored flat, as
      // name, value, name, value, so the loop steps by two, and its bound ignores a name without a
      // value.
      headers.clear();
      const auto& raw = request["headers"];
      for (std::size_t i = 0; i + 1 < raw.size(); i += 2) headers.emplace_back(raw[i], raw[i + 1]);
    }
    return headers;
  }

  static inline TempDir* dir_;
  static inline SigningKey* key_;
  static inline SigningKey* other_;
  static inline pid_t server_ = -1;
  static inline std::string port_;
};

const webhost::Result<ProcessInfo> kProcess = ProcessInfo{"/opt/quillmar/pollux", {}};

TEST_F(HttpsUpdate, ChecksTheManifestWithIdentifyingHeaders) {
  // The literal is split because a hex escape takes every hex digit after it, and the E of ELF
  // would be read as part of the escape.
  offer("check.json", "check.bin", "\x7f" "ELF check", *key_);
  CurlHttpClient http("pollux-updater/2.2.3", ca());
  const auto r = check_update_with(config_for(url("check.json")), {"inst-7", "", "beta"}, kProcess, http);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(*r, std::optional<std::string>("2.3.0"));

  std::map<std::string, std::string> sent;
  for (const auto& [name, value] : last_request_headers("check.json")) sent[name] = value;
  EXPECT_EQ(sent["X-Install-Id"], "inst-7");
  EXPECT_EQ(sent["X-Channel"], "beta");
  // Uses count because indexing would insert an empty entry, and an absent header could not be
  // told from an empty one. The empty account id passed above must produce no header at all.
  EXPECT_EQ(sent.count("X-Account-Id"), 0u);
  EXPECT_EQ(sent["Accept"], "application/json");
  EXPECT_EQ(sent["User-Agent"], "pollux-updater/2.2.3");
}

// Two separate refusals: the first client does not know the CA made for this run, and the second
// knows it but asks for a host name the certificate does not list.
TEST_F(HttpsUpdate, CertificatesAreVerified) {
  offer("verify.json", "verify.bin", "\x7f" "ELF verify", *key_);
  CurlHttpClient untrusting("pollux-updater/2.2.3");  // system roots only
  const auto r = check_update_with(config_for(url("verify.json")), {}, kProcess, untrusting);
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().find("certificate"), std::string::npos) << r.error();

  CurlHttpClient trusting("pollux-updater/2.2.3", ca());
  const std::string by_name = "https://localhost:" + port_ + "/verify.json";  // not a name the certificate holds
  const auto wrong_host = check_update_with(config_for(by_name), {}, kProcess, trusting);
  ASSERT_FALSE(wrong_host);
}

TEST_F(HttpsUpdate, RedirectsAreFollowedOnlyToHttps) {
  offer("moved.json", "moved.bin", "\x7f" "ELF moved", *key_);
  // An empty body cannot pass as a manifest, so finding 2.3.0 below shows that the redirect was
  // followed.
  serve("old.json", "");
  serve("old.json.redirect", url("moved.json"));
  serve("plain.json", "");
  serve("plain.json.redirect", "http://127.0.0.1:" + port_ + "/moved.json");
  CurlHttpClient http("pollux-updater/2.2.3", ca());
  const auto followed = check_update_with(config_for(url("old.json")), {}, kProcess, http);
  ASSERT_TRUE(followed) << followed.error();
  EXPECT_EQ(*followed, std::optional<std::string>("2.3.0"));
  EXPECT_FALSE(check_update_with(config_for(url("plain.json")), {}, kProcess, http));
}

TEST_F(HttpsUpdate, DownloadReportsGrowingProgressUpToTheWholeSize) {
  // This is well above the 16 KiB that libcurl hands over in one write by default, so the body
  // arrives in several pieces and progress is reported more than once.
  std::string build(200000, 'b');
  serve("big.bin", build);
  FoundUpdate found;
  found.download_url = url("big.bin");
  CurlHttpClient http("pollux-updater/2.2.3", ca());
  std::vector<std::uint64_t> progress;
  const auto body = download_update(found, http, [&](const std::string& event, const std::string& payload) {
    EXPECT_EQ(event, "client-update://progress");
    progress.push_back(std::stoull(payload));
  });
  ASSERT_TRUE(body) << body.error();
  EXPECT_EQ(body->size(), build.size());
  ASSERT_GT(progress.size(), 1u);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_EQ(progress.back(), build.size());

  serve("gone.bin", "x");
  serve("gone.bin.status", "410");
  found.download_url = url("gone.bin");
  progress.clear();
  // The callback records a value whenever it is called, so the empty list below shows that the
  // body of an error answer is not counted as progress.
  EXPECT_EQ(download_update(found, http, [&](auto&, auto&) { progress.push_back(0); }).error(),
            "`Download request failed with status: 410 Gone`");
  EXPECT_TRUE(progress.empty());
}

// The fixture program, version 1, updates its own file to version 2 and starts it again.
struct SelfUpdateCase {
  const char* name;
  bool signed_by_release_key;
  // The fixture exits with 0 through the platform's exit hook once the new build is started, with
  // 3 after printing an error, and with 4 when no newer build is offered.
  int exit_code;
  std::string output;  // what version 1 printed
  bool replaced;
};

void PrintTo(const SelfUpdateCase& c, std::ostream* os) { *os << c.name; }

class SelfUpdate : public HttpsUpdate, public ::testing::WithParamInterface<SelfUpdateCase> {};

TEST_P(SelfUpdate, ReplacesAndRestartsTheRunningProgramOnlyWhenSigned) {
  const auto& c = GetParam();
  TempDir work;
  fs::create_directory(work / "app");
  const fs::path program = work / "app" / "quillmar";
  // A copy is run because the update overwrites the program's own file, and the built fixture must
  // stay at version 1 for the other case.
  fs::copy_file(FIXTURE_V1, program);
  ::chmod(program.c_str(), 0755);
  const std::string v1 = testing::read_file(program);
  const std::string v2 = testing::read_file(FIXTURE_V2);
  const std::string manifest = std::string(c.name) + ".json";
  offer(manifest, std::string(c.name) + ".bin", v2, c.signed_by_release_key ? *key_ : *other_);

  std::vector<std::string> env_text;
  for (char** e = environ; *e; ++e) env_text.emplace_back(*e);
  env_text.push_back("FIXTURE_OUT=" + work.path().string());
  env_text.push_back("FIXTURE_ENDPOINT=" + url(manifest));
  env_text.push_back("FIXTURE_PUBKEY=" + key_->public_setting());
  env_text.push_back("FIXTURE_CA=" + ca().string());
  std::vector<char*> env;
  // Pointers are taken only after the last push_back, since growing env_text can move its strings
  // and leave earlier pointers dangling. The list ends with a null pointer, as exec expects.
  for (auto& e : env_text) env.push_back(e.data());
  env.push_back(nullptr);

  const pid_t pid = testing::start_process({program.string(), "--flag", "two words"}, work / "v1.out", env.data());
  EXPECT_EQ(testing::wait_process(pid), c.exit_code);
  EXPECT_EQ(testing::read_file(work / "v1.out"), c.output);
  EXPECT_EQ(testing::read_file(work / "run-v1"), "--flag|two words");
  if (c.replaced) {
    // Version 2 is started by version 1, so it is not a child of this test and cannot be waited
    // for by pid. Its marker file is awaited instead, as it may appear after version 1 has exited.
    ASSERT_TRUE(testing::wait_for_file(work / "run-v2"));  // appears complete
    EXPECT_EQ(testing::read_file(work / "run-v2"), "--flag|two words");
    EXPECT_EQ(testing::read_file(program), v2);
    EXPECT_EQ(fs::status(program).permissions() & fs::perms::all, static_cast<fs::perms>(0755));
  } else {
    EXPECT_EQ(testing::read_file(program), v1);
    EXPECT_FALSE(fs::exists(work / "run-v2"));
  }
  // The folder started with the program alone, so one entry means that no temporary file stayed
  // beside it, whether the update succeeded or was refused.
  EXPECT_EQ(std::distance(fs::directory_iterator(work / "app"), fs::directory_iterator()), 1);
}

INSTANTIATE_TEST_SUITE_P(Builds, SelfUpdate,
                         ::testing::Values(SelfUpdateCase{"signed", true, 0, "", true},
                                           SelfUpdateCase{"forged", false, 3,
                                                          "The signature was created with a different key than "
                                                          "the one provided\n",
                                                          false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pollux::update
