// Serving the embedded table: path cutting and decoding, fallbacks, shared streams, policy header.
#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <tuple>

#include "core/asset_server.hpp"
#include "core/brotli_decode.hpp"
#include "core/csp.hpp"

namespace webhost::core {
namespace {

// The output buffer is sized to the encoder's upper bound plus 16 spare bytes. `size` goes in as
// the room available and comes back as the length written, so the resize must follow the call to
// drop the unused tail.
std::vector<std::uint8_t> compress(std::string_view text) {
  std::vector<std::uint8_t> out(BrotliEncoderMaxCompressedSize(text.size()) + 16);
  size_t size = out.size();
  EXPECT_TRUE(BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, text.size(),
                                    reinterpret_cast<const std::uint8_t*>(text.data()), &size, out.data()));
  out.resize(size);
  return out;
}

// There is no script-src here, so for the app's pages the server has to append one rather than
// extend one. The expected headers below are therefore this text followed by "; script-src 'self'"
// and the hashes.
constexpr std::string_view kPolicy = "default-src 'self'; style-src 'self' 'unsafe-inline'; frame-src 'self' http: https:";
constexpr std::string_view kScriptHashes[] = {"'sha256-AAA='", "'sha256-BBB='"};
constexpr std::string_view kSampleHashes[] = {"'sha256-SAMPLE='"};

// A small table built the way the generator lays it out: one blob, shared streams by content.
struct Fixture {
  // The table and its entries refer to storage held by this struct, so the fixture has to outlive
  // the server built from its table.
  std::vector<std::uint8_t> blob;
  std::vector<AssetEntry> entries;
  std::vector<std::string> paths;  // keep path storage alive
  PageHashes sample{"/apps/sample/index.html", kSampleHashes};
  AssetTable table;

  // Each distinct content is compressed once. A later file with equal content finds the first one
  // in `streams` and takes over its offset and length, adding nothing to the blob but still
  // getting its own entry, path and type.
  explicit Fixture(std::vector<std::tuple<std::string, std::string, std::string>> files) {
    std::map<std::string, std::pair<std::uint64_t, std::uint64_t>> streams;
    // Without the reserve, a growing vector would move the strings, and entries already made would
    // refer to the old storage. Short strings keep their characters inside the object, so even
    // those would be lost.
    paths.reserve(files.size());
    for (auto& [path, mime, content] : files) {
      auto it = streams.find(content);
      if (it == streams.end()) {
        auto packed = compress(content);
        // The offset is the blob's size before the insert on the next line. The first stream
        // starts at 0, and the second starts at the packed length of the first.
        it = streams.emplace(content, std::make_pair(blob.size(), packed.size())).first;
        blob.insert(blob.end(), packed.begin(), packed.end());
      }
      paths.push_back(path);
      entries.push_back({paths.back(), it->second.first, it->second.second, mimes.emplace_back(mime)});
    }
    // The table is filled after the loop, once the blob and the entries have stopped growing and
    // moving.
    table.blob = blob;
    table.entries = entries;
    table.script_hashes = kScriptHashes;
    // This span points into the fixture itself, so a copied or moved fixture would still refer to
    // the `sample` of the old one.
    table.page_hashes = std::span<const PageHashes>(&sample, 1);
  }
  // A deque leaves its elements in place when it grows at the end, so the entries can refer to
  // these strings with no reserve. Being declared last does no harm, since the constructor's body
  // runs after all members are initialised.
  std::deque<std::string> mimes;
};

// The returned object is built directly in the caller's variable, so the fixture's pointers into
// itself stay valid. The order matters too: tests use position 0 for the entry page and positions
// 4 and 5 for the two equal SVG files.
Fixture standard() {
  return Fixture({{"/index.html", "text/html", "<html>entry</html>"},
                  {"/assets/index-x.js", "text/javascript", "console.log(1)"},
                  {"/apps/sample/index.html", "text/html", "<html>sample</html>"},
                  {"/home/技能.png", "image/png", "PNGDATA"},
                  {"/home/copy-a.svg", "image/svg+xml", "<svg/>"},
                  {"/home/copy-b.svg", "image/svg+xml", "<svg/>"},
                  {"/docs", "application/octet-stream", "docs-file"},
                  {"/100%.txt", "text/plain", "percent"}});
}

std::string body(const AssetResponse& r) { return std::string(r.body.begin(), r.body.end()); }

// Gives the first header whose name matches exactly, including case. The "<absent>" text lets a
// test tell a missing header from one with an empty value.
std::string header(const AssetResponse& r, std::string_view name) {
  for (const auto& [k, v] : r.headers) {
    if (k == name) return v;
  }
  return "<absent>";
}

struct ServeCase {
  const char* url;
  const char* served;
};
// GoogleTest finds this by argument lookup and names a failing case by its URL instead of dumping
// the struct's bytes.
void PrintTo(const ServeCase& c, std::ostream* os) { *os << c.url; }

class Serving : public ::testing::TestWithParam<ServeCase> {};

TEST_P(Serving, ResolvesPath) {
  Fixture f = standard();
  AssetServer server(f.table, std::string(kPolicy));
  auto r = server.serve(GetParam().url, "pollux://localhost");
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.served_path, GetParam().served) << GetParam().url;
}

// Whichever of "?" and "#" comes first ends the path, so "#f?v=1" is cut as a whole.
// "/100%2525.txt" decodes to "/100%25.txt", which is not in the table, so the entry page answers;
// a second decoding would have found "/100%.txt". "%E6%8A" is two bytes of a three-byte character.
// One trailing slash is forgiven, as in "/docs/", but two are not.
INSTANTIATE_TEST_SUITE_P(
    Routes, Serving,
    ::testing::Values(ServeCase{"pollux://localhost", "/index.html"}, ServeCase{"pollux://localhost/", "/index.html"},
                      ServeCase{"pollux://localhost/index.html", "/index.html"},
                      ServeCase{"pollux://localhost/index", "/index.html"},
                      ServeCase{"pollux://localhost/some/route", "/index.html"},
                      ServeCase{"pollux://localhost/apps/sample", "/apps/sample/index.html"},
                      ServeCase{"pollux://localhost/apps/sample/", "/apps/sample/index.html"},
                      ServeCase{"pollux://localhost/home/%E6%8A%80%E8%83%BD.png", "/home/技能.png"},
                      ServeCase{"pollux://localhost/assets/index-x.js?v=1#f", "/assets/index-x.js"},
                      ServeCase{"pollux://localhost/assets/index-x.js#f?v=1", "/assets/index-x.js"},
                      ServeCase{"pollux://localhost/%E6%8A", "/index.html"},  // bad UTF-8
                      ServeCase{"pollux://localhost/100%25.txt", "/100%.txt"},
                      ServeCase{"pollux://localhost/100%2525.txt", "/index.html"},  // decoded once only
                      ServeCase{"pollux://localhost/docs/", "/docs"},
                      ServeCase{"pollux://localhost/%zz", "/index.html"},
                      ServeCase{"pollux://localhost/assets/index-x.js//", "/index.html"}));

TEST(AssetServer, SharedStreamsServeTheSameBytes) {
  Fixture f = standard();
  AssetServer server(f.table, std::string(kPolicy));
  auto a = server.serve("pollux://localhost/home/copy-a.svg", "pollux://localhost");
  auto b = server.serve("pollux://localhost/home/copy-b.svg", "pollux://localhost");
  // Equal offsets show that the fixture really shared one stream; without this check the equal
  // bodies below would prove nothing about sharing.
  EXPECT_EQ(f.entries[4].offset, f.entries[5].offset);
  EXPECT_EQ(body(a), "<svg/>");
  EXPECT_EQ(a.body, b.body);
  EXPECT_EQ(header(a, "Content-Type"), "image/svg+xml");
  // The policy goes with HTML pages, so an image must come without it.
  EXPECT_EQ(header(a, "Content-Security-Policy"), "<absent>");
}

// The route is not in the table, so this also checks that a page reached by fallback gets the same
// headers and policy as the entry page.
TEST(AssetServer, EntryPagePolicyHasSelfAndEveryScriptHash) {
  Fixture f = standard();
  AssetServer server(f.table, std::string(kPolicy));
  auto r = server.serve("pollux://localhost/some/route", "pollux://localhost");
  EXPECT_EQ(body(r), "<html>entry</html>");
  EXPECT_EQ(header(r, "Content-Type"), "text/html");
  EXPECT_EQ(header(r, "Access-Control-Allow-Origin"), "pollux://localhost");
  EXPECT_EQ(header(r, "Content-Security-Policy"),
            std::string(kPolicy) + "; script-src 'self' 'sha256-AAA=' 'sha256-BBB='");
}

TEST(AssetServer, MiniAppPageAddsItsOwnHashAfterTheScriptHashes) {
  Fixture f = standard();
  AssetServer server(f.table, std::string(kPolicy));
  auto r = server.serve("pollux://localhost/apps/sample", "pollux://localhost");
  EXPECT_EQ(header(r, "Content-Security-Policy"),
            std::string(kPolicy) + "; script-src 'self' 'sha256-AAA=' 'sha256-BBB=' 'sha256-SAMPLE='");
}

// With no "/index.html" in the table the fallback has nothing to give, so the answer is an empty
// 500. The last check shows that the same server still serves the file it does have.
TEST(AssetServer, TotalMissIs500) {
  Fixture f({{"/app.js", "text/javascript", "x"}});
  AssetServer server(f.table, std::string(kPolicy));
  auto r = server.serve("pollux://localhost/", "pollux://localhost");
  EXPECT_EQ(r.status, 500);
  EXPECT_TRUE(r.body.empty());
  EXPECT_EQ(server.serve("pollux://localhost/app.js", "pollux://localhost").status, 200);
}

TEST(AssetServer, CorruptStreamIs500NotACrash) {
  Fixture f = standard();
  // Entry 0 is the page that "/" resolves to. Changing its first two bytes through the fixture
  // reaches the server because the table refers to this blob, and the failed decoding must become
  // a status.
  f.blob[f.entries[0].offset] ^= 0xFF;
  f.blob[f.entries[0].offset + 1] ^= 0xFF;
  AssetServer server(f.table, std::string(kPolicy));
  EXPECT_EQ(server.serve("pollux://localhost/", "pollux://localhost").status, 500);
}

// Unlike `serve`, `resolve` hands back the entry and its still compressed stream, so the test has
// to decode it. The headers are ready at this point, policy included.
TEST(AssetServer, ResolveGivesHeadersAndTheStoredStream) {
  Fixture f = standard();
  AssetServer server(f.table, std::string(kPolicy));
  auto r = server.resolve("pollux://localhost/apps/sample/", "pollux://localhost");
  ASSERT_NE(r.entry, nullptr);
  EXPECT_EQ(r.entry->path, "/apps/sample/index.html");
  auto body = brotli_decode(r.stream);
  ASSERT_TRUE(body);
  EXPECT_EQ(std::string(body->begin(), body->end()), "<html>sample</html>");
  bool has_policy = std::any_of(r.headers.begin(), r.headers.end(),
                                [](const auto& h) { return h.first == "Content-Security-Policy"; });
  EXPECT_TRUE(has_policy);
}

// This policy already has a script-src in the middle, so a hash has to be inserted inside that
// directive and not added at the end of the text.
constexpr std::string_view kRunnerPolicy = "default-src 'none'; script-src 'self' 'unsafe-eval' blob:; connect-src http: https:";
// Browsers ignore 'unsafe-inline' in a script-src that also lists a hash. Adding one here would
// block the inline scripts that the policy means to allow.
constexpr std::string_view kInlinePolicy = "default-src 'none'; script-src 'unsafe-inline'; connect-src 'none'";
constexpr std::string_view kBootHashes[] = {"'sha256-BOOT='"};

// The standard table plus runner pages under two isolated hosts' prefixes.
struct RunnerFixture {
  Fixture files{{{"/index.html", "text/html", "<html>entry</html>"},
                 {"/assets/index-x.js", "text/javascript", "console.log(1)"},
                 {"/canvas-runner/index.html", "text/html", "<html>canvas runner</html>"},
                 {"/runner/index.html", "text/html", "<html>runner</html>"}}};
  // Both pages have the same hash, so a policy that lacks it shows the effect of the host's policy
  // and not of a missing hash.
  PageHashes hashes[2] = {{"/canvas-runner/index.html", kBootHashes}, {"/runner/index.html", kBootHashes}};
  // The comma expression first points the table at both runner pages' hashes and then passes the
  // table on. Members are initialised in the order they are declared, so `files` and `hashes` must
  // stay above `server`. Each isolated host is given as a name, a path prefix and a policy.
  AssetServer server{(files.table.page_hashes = hashes, files.table), std::string(kPolicy),
                     {{"canvas-runner", "/canvas-runner/", std::string(kRunnerPolicy)},
                      {"runner", "/runner/", std::string(kInlinePolicy)}}};
};

// For a 404 the served path is expected to be empty.
struct HostCase {
  const char* url;
  int status;
  const char* served;
};
void PrintTo(const HostCase& c, std::ostream* os) { *os << c.url; }

class HostRouting : public ::testing::TestWithParam<HostCase> {};

TEST_P(HostRouting, IsolatedHostsServeOnlyTheirPrefix) {
  RunnerFixture f;
  auto r = f.server.serve(GetParam().url, "pollux://localhost");
  EXPECT_EQ(r.status, GetParam().status);
  EXPECT_EQ(r.served_path, GetParam().served);
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, HostRouting,
    ::testing::Values(HostCase{"pollux://canvas-runner/canvas-runner/", 200, "/canvas-runner/index.html"},
                      HostCase{"pollux://canvas-runner/canvas-runner/index.html?x=1", 200, "/canvas-runner/index.html"},
                      HostCase{"pollux://canvas-runner/canvas-runner/missing", 404, ""},  // no fallback page
                      HostCase{"pollux://canvas-runner/", 404, ""},                       // not the app's entry
                      HostCase{"pollux://canvas-runner/assets/index-x.js", 404, ""},
                      HostCase{"pollux://canvas-runner/runner/", 404, ""},  // another host's page
                      HostCase{"pollux://runner/runner", 200, "/runner/index.html"},
                      HostCase{"pollux://localhost/canvas-runner/", 200, "/index.html"},  // never the app's policy
                      HostCase{"pollux://localhost/canvas-runner/index.html", 200, "/index.html"},
                      HostCase{"pollux://localhost/assets/index-x.js", 200, "/assets/index-x.js"}));

// The page's hash lands before the semicolon that ends script-src. The table's general script
// hashes must not appear, and an isolated host gets no allow-origin header even though an origin
// was passed.
TEST(AssetServer, RunnerPageHasItsHostPolicyWithOnlyItsOwnHash) {
  RunnerFixture f;
  auto r = f.server.serve("pollux://canvas-runner/canvas-runner/", "pollux://localhost");
  EXPECT_EQ(body(r), "<html>canvas runner</html>");
  EXPECT_EQ(header(r, "Content-Security-Policy"),
            "default-src 'none'; script-src 'self' 'unsafe-eval' blob: 'sha256-BOOT='; connect-src http: https:");
  EXPECT_EQ(header(r, "Access-Control-Allow-Origin"), "<absent>");
}

// The fixture does hold a hash for this page, yet the policy must come back unchanged.
TEST(AssetServer, HostAllowingInlineScriptGetsNoHash) {
  RunnerFixture f;
  auto r = f.server.serve("pollux://runner/runner/", "null");
  EXPECT_EQ(header(r, "Content-Security-Policy"), kInlinePolicy);
}

// A URL with no scheme has no host, so the result is empty.
TEST(AssetServer, RequestHostIsTheNameWithoutPort) {
  EXPECT_EQ(AssetServer::request_host("pollux://canvas-runner/x"), "canvas-runner");
  EXPECT_EQ(AssetServer::request_host("pollux://runner"), "runner");
  EXPECT_EQ(AssetServer::request_host("http://127.0.0.1:8080/a?b"), "127.0.0.1");
  EXPECT_EQ(AssetServer::request_host("/index.html"), "");
}

TEST(BrotliDecode, WholeBodiesOfEverySizeAndBrokenStreams) {
  std::string varied;
  // The product scatters the digits so the text compresses poorly. The loop needs roughly fifty
  // thousand steps, which keeps `i * 7919` near 400 million, well inside a 32-bit int.
  for (int i = 0; varied.size() < 300000; ++i) varied += std::to_string(i * 7919 % 100003) + ",";
  // Far beyond the decoder's window and the room reserved up front.
  const std::string repetitive(9 * 1024 * 1024 + 17, 'r');
  for (const std::string& text : {std::string(), std::string("x"), varied, repetitive}) {
    const auto body = brotli_decode(compress(text));
    ASSERT_TRUE(body) << text.size();
    EXPECT_TRUE(std::equal(body->begin(), body->end(), text.begin(), text.end())) << text.size();
  }
  // Half a stream must fail as a whole, not return the part that could be decoded.
  auto cut = compress(varied);
  cut.resize(cut.size() / 2);
  EXPECT_FALSE(brotli_decode(cut));
  // No input at all is an error, whereas an empty text is not: its compressed form still has at
  // least one byte, and the loop above decodes it.
  EXPECT_FALSE(brotli_decode({}));
}

TEST(BrotliReader, SmallReadsRebuildTheFile) {
  std::string text;
  for (int i = 0; i < 20000; ++i) text += std::to_string(i * 7) + ",";
  auto packed = compress(text);
  BrotliReader reader(packed);
  std::string out;
  std::uint8_t buf[333];
  // A read has three outcomes: no value is an error, zero is the end of the stream, and another
  // number is how many bytes of `buf` are filled. Only that many may be appended, since the rest
  // is left over from earlier reads.
  for (;;) {
    auto n = reader.read(buf);
    ASSERT_TRUE(n);
    if (*n == 0) break;
    out.append(reinterpret_cast<char*>(buf), *n);
  }
  EXPECT_EQ(out, text);
}

TEST(BrotliReader, TruncatedStreamIsAnError) {
  auto packed = compress(std::string(100000, 'x') + "tail");
  packed.resize(packed.size() / 2);
  BrotliReader reader(packed);
  std::vector<std::uint8_t> buf(1 << 20);
  std::optional<size_t> n;
  // The loop stops on an error or at the end of the stream, and `n` keeps which one it was. A
  // reader that took the cut for a normal end would leave zero here, and the check below would
  // fail.
  while ((n = reader.read(buf)) && *n > 0) {
  }
  EXPECT_FALSE(n);
}

struct PolicyCase {
  const char* policy;
  const char* expected;
};
void PrintTo(const PolicyCase& c, std::ostream* os) { *os << c.policy; }
class Policies : public ::testing::TestWithParam<PolicyCase> {};
TEST_P(Policies, ScriptSrcGetsSelfThenHashes) {
  std::string_view hashes[] = {"'sha256-H='"};
  EXPECT_EQ(policy_with_script_hashes(GetParam().policy, hashes), GetParam().expected);
}
// With no script-src, one is appended with 'self' in front of the hash. An existing one keeps its
// sources and gains 'self' only if it lacks it, so the third case has it once. A trailing "; "
// must not leave an empty directive behind.
INSTANTIATE_TEST_SUITE_P(
    Csp, Policies,
    ::testing::Values(PolicyCase{"default-src 'self'", "default-src 'self'; script-src 'self' 'sha256-H='"},
                      PolicyCase{"script-src https://cdn", "script-src https://cdn 'self' 'sha256-H='"},
                      PolicyCase{"script-src 'self'; img-src *", "script-src 'self' 'sha256-H='; img-src *"},
                      PolicyCase{"default-src 'self'; ", "default-src 'self'; script-src 'self' 'sha256-H='"}));

TEST(Csp, NoHashesKeepsThePolicy) {
  EXPECT_EQ(policy_with_script_hashes("default-src 'self'", {}), "default-src 'self'");
}

}  // namespace
}  // namespace webhost::core
