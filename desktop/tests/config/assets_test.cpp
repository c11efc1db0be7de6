// The embedded table against the build folder it was made from.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "config/app_config.hpp"
#include "test_support.hpp"

namespace quillmar::config {
namespace {

using testing::Bytes;

// The folder is read on the first call and kept for the life of the process, so all tests compare
// against one snapshot and references into it stay valid.
const std::map<std::string, Bytes>& dist() {
  static const auto files = testing::read_dist();
  return files;
}

// Null means the table has no such path; callers assert on that before they dereference.
const webhost::AssetEntry* find_entry(std::string_view path) {
  const auto entries = embedded_assets().entries;
  const auto it = std::ranges::find(entries, path, &webhost::AssetEntry::path);
  return it == entries.end() ? nullptr : &*it;
}

// Offset and length count compressed bytes within the blob, so this is still a Brotli stream and
// not file content.
std::span<const std::uint8_t> stream_of(const webhost::AssetEntry& entry) {
  return embedded_assets().blob.subspan(entry.offset, entry.length);
}

TEST(Assets, TableHoldsExactlyTheBuildFolderInByteOrder) {
  // Without this guard an empty folder would match an empty table and the comparison would prove
  // nothing.
  ASSERT_TRUE(dist().contains("/index.html"));
  std::vector<std::string> table_paths;
  for (const auto& entry : embedded_assets().entries) table_paths.emplace_back(entry.path);
  std::vector<std::string> dist_paths;
  for (const auto& [path, bytes] : dist()) dist_paths.push_back(path);
  EXPECT_EQ(table_paths, dist_paths);  // std::map orders by unsigned bytes, as the table must
}

TEST(Assets, EveryFileDecodesToItsExactBytes) {
  for (const auto& [path, bytes] : dist()) {
    const auto* entry = find_entry(path);
    ASSERT_NE(entry, nullptr) << path;
    // The decoder throws unless the stream ends exactly at the entry's length, so a wrong length
    // fails here as well as wrong content.
    EXPECT_EQ(testing::brotli_decode(stream_of(*entry)), bytes) << path;
  }
}

TEST(Assets, IdenticalContentsShareOneStreamAndStreamsTileTheBlob) {
  // Keyed by content, with the distinct placements as value: files with equal bytes and one shared
  // stream collapse to a single pair, while a second copy makes the set size 2.
  std::map<Bytes, std::set<std::pair<std::uint64_t, std::uint64_t>>> streams_by_content;
  for (const auto& [path, bytes] : dist()) {
    const auto* entry = find_entry(path);
    ASSERT_NE(entry, nullptr) << path;
    streams_by_content[bytes].insert({entry->offset, entry->length});
  }
  std::vector<std::pair<std::uint64_t, std::uint64_t>> streams;
  for (const auto& [content, placed] : streams_by_content) {
    EXPECT_EQ(placed.size(), 1u) << "one content stored more than once";
    streams.push_back(*placed.begin());
  }
  // The map yields streams in content order, so they are put in offset order first. Streams (0,10)
  // and (10,5) then move next from 0 to 10 to 15, which must equal the blob size.
  std::ranges::sort(streams);
  std::uint64_t next = 0;
  for (const auto& [offset, length] : streams) {
    EXPECT_EQ(offset, next) << "streams overlap or leave gaps";
    next = offset + length;
  }
  EXPECT_EQ(next, embedded_assets().blob.size());
}

TEST(Assets, ScriptHashesCoverEveryScriptInPathOrder) {
  std::vector<std::string> expected;
  for (const auto& [path, bytes] : dist()) {
    if (path.ends_with(".js") || path.ends_with(".mjs")) expected.push_back(testing::csp_hash(bytes));
  }
  ASSERT_FALSE(expected.empty());
  const auto hashes = embedded_assets().script_hashes;
  EXPECT_EQ(std::vector<std::string>(hashes.begin(), hashes.end()), expected);
  // A 32-byte digest is 44 base64 characters; the seven of sha256- and two quotes make 53.
  for (const auto& hash : hashes) EXPECT_EQ(hash.size(), 53u) << hash;
}

TEST(Assets, PageHashesAreThoseOfEachPagesInlineScripts) {
  std::map<std::string, std::vector<std::string>> expected;
  for (const auto& [path, bytes] : dist()) {
    if (!path.ends_with(".html")) continue;
    // Indexing creates the entry even for a page with no inline script, so such a page must still
    // be listed, with no hashes.
    auto& hashes = expected[path];
    for (const auto& body : testing::inline_scripts(std::string(bytes.begin(), bytes.end()))) {
      hashes.push_back(testing::csp_hash({reinterpret_cast<const std::uint8_t*>(body.data()), body.size()}));
    }
  }
  std::map<std::string, std::vector<std::string>> actual;
  for (const auto& page : embedded_assets().page_hashes) {
    actual[std::string(page.path)] = {page.hashes.begin(), page.hashes.end()};
  }
  EXPECT_EQ(actual, expected);
  EXPECT_TRUE(actual["/index.html"].empty()) << "the entry page loads its script by address";
}

TEST(Assets, MediaTypesOfTheEntryPageAndItsScriptAndStyle) {
  const std::pair<std::string_view, std::string_view> by_suffix[] = {
      {".html", "text/html"}, {".js", "text/javascript"}, {".css", "text/css"}};
  for (const auto& entry : embedded_assets().entries) {
    for (const auto& [suffix, mime] : by_suffix) {
      if (entry.path.ends_with(suffix)) {
        EXPECT_EQ(entry.mime, mime) << entry.path;
      }
    }
  }
}

TEST(Assets, DefaultIconIsA32PixelSquareRgbaImageOnTransparency) {
  const auto icon = default_window_icon();
  ASSERT_EQ(icon.width, 32);
  ASSERT_EQ(icon.height, 32);
  ASSERT_EQ(icon.rgba.size(), 4096u);
  // Four bytes a pixel, row by row: pixel (31,31) has its alpha at (31*32+31)*4+3 = 4095, the last
  // byte.
  const auto alpha = [&](int x, int y) { return icon.rgba[(y * 32 + x) * 4 + 3]; };
  for (auto [x, y] : {std::pair{0, 0}, {31, 0}, {0, 31}, {31, 31}}) EXPECT_EQ(alpha(x, y), 0);
  EXPECT_EQ(alpha(16, 16), 255);
  // Blue face beside the visor: blue dominates red.
  const auto* face = &icon.rgba[(26 * 32 + 9) * 4];
  // The bytes are promoted to int, so adding 100 to red cannot wrap around.
  EXPECT_GT(face[2], face[0] + 100);
}

}  // namespace
}  // namespace quillmar::config
