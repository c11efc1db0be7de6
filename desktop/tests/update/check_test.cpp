/*
 * Runs the update check against scripted HTTP answers, so no request leaves the process. Most
 * tests build a configuration, register an answer for each endpoint address and then compare the
 * resulting version, "no update" or error text; the fake client also records requests, which shows
 * when the check stopped early. Other tests cover how the running program and the image it came
 * from are found. These use real temporary files and environment variables, because the result
 * depends on what exists on disk.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "fake_http.hpp"
#include "host/update/commands.hpp"
#include "host/update/manifest.hpp"
#include "host/update/updater.hpp"

namespace pollux::update {
namespace {

using testing::FakeHttpClient;
using testing::json_answer;

const std::string kEndpoint = "https://updates.example.test/api/v1/update/quillmar/pro-client/latest.json";
const std::string kSecond = "https://mirror.example.test/latest.json";

// The running version is 2.2.3, the one that the manifest versions below are compared with. The
// updater settings travel as JSON text and so pass through the real settings parser.
webhost::AppConfig config_with(const std::vector<std::string>& endpoints) {
  webhost::AppConfig config;
  config.identity = {"Quillmar", "2.2.3", "test.quillmar.app"};
  nlohmann::json settings = {{"updater", {{"endpoints", endpoints}, {"pubkey", "cHVi"}}}};
  config.plugin_settings_json = settings.dump();
  return config;
}

// Wrapped in a result because the check also accepts a failed process lookup, as the set-up
// failures below use it.
const webhost::Result<ProcessInfo> kProcess = ProcessInfo{"/opt/quillmar/pollux", {"--tray"}};

// `rest` is pasted in after the closed `platforms` object, at the top level of the JSON. It must
// therefore be empty or begin with a comma, such as ,"notes":"x".
std::string manifest(const std::string& version, const std::string& rest = "") {
  return R"({"version":")" + version + R"(","platforms":{"linux-x86_64":{"url":"https://dl.example.test/a","signature":"c2ln"}})" +
         rest + "}";
}

struct CheckCase {
  std::string name;
  std::string body;
  long status;
  std::string expected;  // the version, "null", or "error: <text>"
};

// Lets a failing test print the case name instead of the raw bytes of the struct.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class CheckUpdate : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckUpdate, AnswersVersionNullOrText) {
  FakeHttpClient http;
  http.answers[kEndpoint] = json_answer(GetParam().body, GetParam().status);
  const auto r = check_update_with(config_with({kEndpoint}), {}, kProcess, http);
  // Folds three outcomes into one string: a failed result, a result holding an empty optional (no
  // update), and a result holding a version. The first star opens the result, the second the
  // optional.
  const std::string got = !r ? "error: " + r.error() : (*r ? **r : "null");
  EXPECT_EQ(got, GetParam().expected);
}

// The message lists the platform keys that were tried, in JSON style; for this process there is
// just the one.
const std::string kNoPlatform =
    "error: None of the fallback platforms `[\"linux-x86_64\"]` were found in the response `platforms` object";

INSTANTIATE_TEST_SUITE_P(
    Manifests, CheckUpdate,
    ::testing::Values(
        CheckCase{"Newer", manifest("2.3.0"), 200, "2.3.0"},
        CheckCase{"LeadingVIsDropped", manifest("v2.3.0"), 200, "2.3.0"},
        CheckCase{"EveryLeadingVIsDropped", manifest("vv2.3.0"), 200, "2.3.0"},
        CheckCase{"UpperCaseVFails", manifest("V2.3.0"), 200,
                  "error: invalid value for `version`: invalid major number: `V2`"},
        CheckCase{"NameInPlaceOfVersion",
                  R"({"name":"2.4.0","url":"https://dl.example.test/a","signature":"c2ln"})", 200, "2.4.0"},
        CheckCase{"SameVersion", manifest("2.2.3"), 200, "null"},
        CheckCase{"Older", manifest("2.0.0"), 200, "null"},
        CheckCase{"PreReleaseOfCurrentIsOlder", manifest("2.2.3-rc.1"), 200, "null"},
        CheckCase{"BuildOfCurrentIsNewer", manifest("2.2.3+1"), 200, "2.2.3+1"},
        CheckCase{"NoContent", "", 204, "null"},
        CheckCase{"ServerError", manifest("2.3.0"), 500, "error: Could not fetch a valid release JSON from the remote"},
        CheckCase{"NotJson", "<html>", 200, "error: error decoding response body: expected a JSON value"},
        CheckCase{"MissingVersion", R"({"url":"https://dl.example.test/a","signature":"s"})", 200,
                  "error: missing field `version`"},
        CheckCase{"VersionOfWrongType", R"({"version":3})", 200,
                  "error: invalid type: number, expected a string for `version`"},
        CheckCase{"BadPubDate", manifest("2.3.0", R"(,"pub_date":"yesterday")"), 200,
                  "error: invalid value for `pub_date`: invalid format: expected an RFC 3339 date-time"},
        CheckCase{"GoodPubDateAndNotes", manifest("2.3.0", R"(,"pub_date":"2026-12-17T20:00:00Z","notes":"x","other":1)"),
                  200, "2.3.0"},
        CheckCase{"NoPlatformsNoUrl", R"({"version":"2.3.0","signature":"s"})", 200,
                  "error: the `url` field was not set on the updater response"},
        CheckCase{"NoPlatformsNoSignature", R"({"version":"2.3.0","url":"https://dl.example.test/a"})", 200,
                  "error: the `signature` field was not set on the updater response"},
        CheckCase{"OnlyOtherPlatforms",
                  R"({"version":"2.3.0","platforms":{"windows-x86_64":{"url":"https://dl.example.test/w","signature":"s"}}})",
                  200, kNoPlatform},
        CheckCase{"OnlyOtherPlatformsEvenWhenOlder",
                  R"({"version":"1.0.0","platforms":{"windows-x86_64":{"url":"https://dl.example.test/w","signature":"s"}}})",
                  200, kNoPlatform},
        CheckCase{"TopLevelUrlMustStillBeAUrl", manifest("2.3.0", R"(,"url":"not a url")"), 200,
                  "error: invalid value for `url`: relative URL without a base"},
        CheckCase{"PlatformEntryWithoutSignature",
                  R"({"version":"2.3.0","platforms":{"linux-x86_64":{"url":"https://dl.example.test/a"}}})", 200,
                  "error: missing field `signature` in platform `linux-x86_64`"}),
    [](const auto& info) { return info.param.name; });

TEST(CurrentProcess, NamesTheProgramFileAndItsArguments) {
  const auto plain = current_process();
  ASSERT_TRUE(plain) << plain.error();
  EXPECT_EQ(plain->executable.filename(), "update_tests");
  // The arguments leave out the program name, so the list is empty in a plain run and starts with
  // a test option when a runner passes one.
  EXPECT_TRUE(plain->arguments.empty() || plain->arguments[0].starts_with("--gtest"));
}

// An image file and its mount with the running program inside, as an image's runtime sets up.
class ProgramFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "program_file_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    base = pattern;
    std::filesystem::create_directories(base / "mount" / "usr" / "bin");
    // Shares its leading letters with "mount", so a comparison of plain strings would wrongly take
    // a path in here as lying inside the mount.
    std::filesystem::create_directories(base / "mountx" / "usr" / "bin");
    std::ofstream(base / "app.image") << "image";
    // Just the folders exist; no file is created at this path, so the lookup has to work from the
    // path itself.
    running = base / "mount" / "usr" / "bin" / "pollux";
  }
  void TearDown() override { std::filesystem::remove_all(base); }
  std::filesystem::path base, running;
};

// The image is the answer only if both values are absolute, the image exists and the program lies
// below the mount. Otherwise the program's own path comes back unchanged.
TEST_F(ProgramFile, TheImageIsReplacedOnlyWhenTheProgramRunsFromItsMount) {
  const std::string image = (base / "app.image").string(), mount = (base / "mount").string();
  const std::string other_mount = (base / "mountx").string(), missing = (base / "missing.image").string();
  const std::string linked_mount = (base / "mount_link").string();
  // The link names the same folder, so the mount must be resolved before the comparison; the
  // program path goes through the real name.
  std::filesystem::create_directory_symlink(base / "mount", linked_mount);
  struct Case {
    const char *appimage, *appdir;
    std::filesystem::path running, expected;
  };
  // The first two cases give the image, the other eight the running path. Among these, a program
  // path equal to the mount itself does not count as inside it, "mount" and "app.image" fail as
  // relative paths, and a null for either value means that no image is in use.
  for (const Case& c : {
           Case{image.c_str(), mount.c_str(), running, image},
           Case{image.c_str(), linked_mount.c_str(), running, image},
           Case{image.c_str(), nullptr, running, running},  // inherited from another image's terminal
           Case{image.c_str(), other_mount.c_str(), running, running},
           Case{image.c_str(), mount.c_str(), base / "mountx" / "usr" / "bin" / "pollux", base / "mountx" / "usr" / "bin" / "pollux"},
           Case{image.c_str(), mount.c_str(), base / "mount", base / "mount"},
           Case{image.c_str(), "mount", running, running},
           Case{"app.image", mount.c_str(), running, running},
           Case{missing.c_str(), mount.c_str(), running, running},
           Case{nullptr, mount.c_str(), running, running},
       }) {
    EXPECT_EQ(program_file(c.appimage, c.appdir, c.running), c.expected)
        << (c.appimage ? c.appimage : "-") << " " << (c.appdir ? c.appdir : "-") << " " << c.running;
  }
}

TEST(CurrentProcess, AnInheritedImageOutsideWhichTheProgramRunsIsIgnored) {
  std::string other_mount = (std::filesystem::temp_directory_path() / "other_mount_XXXXXX").string();
  ASSERT_NE(::mkdtemp(other_mount.data()), nullptr);
  const std::string image = other_mount + ".image";
  std::ofstream(image) << "image";
  ::setenv("APPIMAGE", image.c_str(), 1);
  ::setenv("APPDIR", other_mount.c_str(), 1);
  // Both variables are set and the image exists, so what rules it out is that the test program
  // runs outside the mount folder.
  const auto packed = current_process();
  ::unsetenv("APPIMAGE");
  ::unsetenv("APPDIR");
  // Clean-up comes before the assertions, because a failing ASSERT leaves the test at once and
  // would keep the files.
  std::filesystem::remove(image);
  std::filesystem::remove(other_mount);
  ASSERT_TRUE(packed);
  EXPECT_EQ(packed->executable.filename(), "update_tests");
}

// Both places hold a complete download, with different addresses and signatures, so a mix of the
// two would show. The remaining checks see that configuration and process data are carried along
// for the later installation.
TEST(CheckForUpdate, PlatformEntryWinsOverTopLevelUrl) {
  FakeHttpClient http;
  http.answers[kEndpoint] = json_answer(manifest("2.3.0", R"(,"url":"https://dl.example.test/top","signature":"top")"));
  auto client = build_updater_with_headers(config_with({kEndpoint}), {}, kProcess);
  ASSERT_TRUE(client);
  const auto found = check_for_update(*client, http);
  ASSERT_TRUE(found && *found);
  EXPECT_EQ((*found)->download_url, "https://dl.example.test/a");
  EXPECT_EQ((*found)->signature, "c2ln");
  EXPECT_EQ((*found)->current_version, "2.2.3");
  EXPECT_EQ((*found)->product_name, "Quillmar");
  EXPECT_EQ((*found)->public_key, "cHVi");
  EXPECT_EQ((*found)->process.arguments, std::vector<std::string>{"--tray"});
}

// The order of the requested keys decides, not that of the map, which would put the shorter key
// first. Once the longer key is erased, the next requested one is used.
TEST(CheckForUpdate, FirstListedPlatformKeyWins) {
  UpdateManifest m;
  m.platforms = std::map<std::string, PlatformEntry>{{"windows-x86_64", {"https://x/w", "w"}},
                                                     {"windows-x86_64-nsis", {"https://x/n", "n"}}};
  EXPECT_EQ(choose_platform(m, {"windows-x86_64-nsis", "windows-x86_64"})->url, "https://x/n");
  m.platforms->erase("windows-x86_64-nsis");
  EXPECT_EQ(choose_platform(m, {"windows-x86_64-nsis", "windows-x86_64"})->url, "https://x/w");
  // An empty but present map still gives the platform error, naming both keys in the requested
  // order.
  m.platforms->clear();
  EXPECT_EQ(choose_platform(m, {"windows-x86_64-nsis", "windows-x86_64"}).error(),
            "None of the fallback platforms `[\"windows-x86_64-nsis\", \"windows-x86_64\"]` were found in the "
            "response `platforms` object");
}

TEST(CheckForUpdate, SendsIdentifyingHeadersAndAccept) {
  FakeHttpClient http;
  http.answers[kEndpoint] = json_answer(manifest("2.3.0"));
  // The empty first value sends no header at all, while the other two each send one; the Accept
  // header follows them.
  ASSERT_TRUE(check_update_with(config_with({kEndpoint}), {"", "42", "beta"}, kProcess, http));
  ASSERT_EQ(http.requests.size(), 1u);
  EXPECT_EQ(http.requests[0].url, kEndpoint);
  EXPECT_EQ(http.requests[0].headers,
            (Headers{{"X-Account-Id", "42"}, {"X-Channel", "beta"}, {"Accept", "application/json"}}));
}

TEST(CheckForUpdate, BadHeaderValueMakesNoRequest) {
  FakeHttpClient http;
  // A line break is not allowed in a header value, so the check fails while building the client,
  // before the endpoint is contacted.
  const auto r = check_update_with(config_with({kEndpoint}), {std::nullopt, "4\n2", std::nullopt}, kProcess, http);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "failed to parse header value");
  EXPECT_TRUE(http.requests.empty());
}

// Each of these faults is found before the first request, so one client serves them all and is
// checked once at the end. In turn they are an empty endpoint list, a plain http address, a failed
// process lookup whose text is passed on unchanged, and a program path without a folder.
TEST(CheckForUpdate, SetUpFailures) {
  FakeHttpClient http;
  EXPECT_EQ(check_update_with(config_with({}), {}, kProcess, http).error(), "Updater does not have any endpoints set.");
  EXPECT_EQ(check_update_with(config_with({"http://u.example.test/m"}), {}, kProcess, http).error(),
            "The configured updater endpoint must use a secure protocol like `https`.");
  EXPECT_EQ(check_update_with(config_with({kEndpoint}), {}, webhost::fail("No such file or directory (os error 2)"), http)
                .error(),
            "No such file or directory (os error 2)");
  EXPECT_EQ(check_update_with(config_with({kEndpoint}), {}, ProcessInfo{"pollux", {}}, http).error(),
            "Failed to determine updater package extract path.");
  EXPECT_TRUE(http.requests.empty());
}

// Several endpoints: what is remembered, what stops the walk.
struct EndpointCase {
  std::string name;
  // The answers of the first and the second endpoint, in the order in which they are configured.
  testing::ScriptedAnswer first, second;
  std::string expected;
  // A count of 1 proves that the second endpoint was not asked.
  std::size_t requests;
};

void PrintTo(const EndpointCase& c, std::ostream* os) { *os << c.name; }

class EndpointWalk : public ::testing::TestWithParam<EndpointCase> {};

// Both endpoints always have an answer scripted, so the request count shows where the walk ended
// and not what was available.
TEST_P(EndpointWalk, RemembersTheLastErrorAndStopsAtAManifest) {
  FakeHttpClient http;
  http.answers[kEndpoint] = GetParam().first;
  http.answers[kSecond] = GetParam().second;
  const auto r = check_update_with(config_with({kEndpoint, kSecond}), {}, kProcess, http);
  const std::string got = !r ? "error: " + r.error() : (*r ? **r : "null");
  EXPECT_EQ(got, GetParam().expected);
  EXPECT_EQ(http.requests.size(), GetParam().requests);
}

// Describes a request that got no HTTP answer; its error text reaches the result unchanged.
const testing::ScriptedAnswer kTransportError{0, {}, "error sending request: connection refused"};

// A usable manifest or a 204 ends the walk, and so does a body that is not JSON. A transport error
// or a JSON manifest with a bad field is remembered and the next endpoint tried. An error status
// moves on without replacing what was remembered: refused, then 404, reports the refused
// connection. The general "Could not fetch" text appears when nothing was remembered, as with 500
// and then 404.
INSTANTIATE_TEST_SUITE_P(
    Endpoints, EndpointWalk,
    ::testing::Values(
        EndpointCase{"FirstGoodStops", json_answer(manifest("2.3.0")), json_answer(manifest("2.4.0")), "2.3.0", 1},
        EndpointCase{"NoContentStops", json_answer("", 204), json_answer(manifest("2.4.0")), "null", 1},
        EndpointCase{"ErrorStatusThenGood", json_answer("", 503), json_answer(manifest("2.4.0")), "2.4.0", 2},
        EndpointCase{"TransportErrorThenGoodForgetsIt", kTransportError, json_answer(manifest("2.4.0")), "2.4.0", 2},
        EndpointCase{"TransportErrorThenErrorStatusKeepsIt", kTransportError, json_answer("", 404),
                     "error: error sending request: connection refused", 2},
        EndpointCase{"BadManifestThenErrorStatusKeepsIt", json_answer(R"({"version":"x"})"), json_answer("", 500),
                     "error: invalid value for `version`: unexpected version form `x`, expected major.minor.patch", 2},
        EndpointCase{"NotJsonFailsAtOnce", json_answer("oops"), json_answer(manifest("2.4.0")),
                     "error: error decoding response body: expected a JSON value", 1},
        EndpointCase{"AllErrorStatuses", json_answer("", 500), json_answer("", 404),
                     "error: Could not fetch a valid release JSON from the remote", 2}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace pollux::update
