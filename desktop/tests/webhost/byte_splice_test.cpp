// Byte members sent beside the JSON text come back as arrays of numbers in place.
#include <gtest/gtest.h>

#include "core/byte_splice.hpp"
#include "webhost/byte_members.hpp"

namespace webhost::core {
namespace {

// A marker string in the JSON is this prefix followed by the blob's index.
constexpr std::string_view kMarker = "__pollux_bytes_k3x9_";

// The index picks the blob, not the order in the text: marker 1 comes first and takes the second,
// empty blob, which gives [].
TEST(ByteSplice, WritesEachBlobWhereItsMarkerStood) {
  auto out = splice_byte_arrays(R"({"a":"__pollux_bytes_k3x9_1","b":{"c":"__pollux_bytes_k3x9_0"},"d":"x"})", kMarker,
                                {{0, 255}, {}});
  EXPECT_EQ(out.value_or("<none>"), R"({"a":[],"b":{"c":[0,255]},"d":"x"})");
}

// With one blob, index 7 is out of range. The other two strings have text after the index or no
// index at all, so the JSON must come back unchanged.
TEST(ByteSplice, LeavesLookalikesAlone) {
  std::string json = R"({"a":"__pollux_bytes_k3x9_7","b":"__pollux_bytes_k3x9_0 tail","c":"__pollux_bytes_k3x9_"})";
  EXPECT_EQ(splice_byte_arrays(json, kMarker, {{1}}).value_or("<none>"), json);
}

// The marker itself is checked, so these fail even though the JSON contains no marker string.
TEST(ByteSplice, RefusesMarkersThePageNeverMakes) {
  EXPECT_FALSE(splice_byte_arrays(R"({"a":"x"})", "", {{1}}));
  EXPECT_FALSE(splice_byte_arrays(R"({"a":"x"})", "__pollux_bytes__", {{1}}));
  EXPECT_FALSE(splice_byte_arrays(R"({"a":"x"})", "__pollux_bytes_A\"_", {{1}}));
}

TEST(ByteSplice, LargeArrayKeepsEveryByte) {
  std::vector<std::uint8_t> big(1 << 20);
  // The cast wraps at 256: index 8 gives 248, and index 9 gives 279, stored as 23. The values thus
  // run through one, two and three digits.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i * 31);
  auto out = splice_byte_arrays(R"(["__pollux_bytes_k3x9_0"])", kMarker, {big});
  ASSERT_TRUE(out);
  EXPECT_EQ(out->substr(0, 12), "[[0,31,62,93");
  // An array of n numbers has n - 1 commas, so a lost or doubled byte shows up here.
  EXPECT_EQ(std::count(out->begin(), out->end(), ','), static_cast<long>(big.size() - 1));
}

// The value is raw JSON text, quotes included. The results are compared as pointers: a match must
// be the blob inside `members`, not a copy, so it is valid only as long as `members` is. Index 2
// is past the end, and a ten-digit index is refused although it is all zeros.
TEST(ByteMembers, AValueStandsForTheBlobItNamesWholly) {
  const ByteMembers members{std::string(kMarker), {{7, 8}, {}}};
  struct Case {
    std::string_view value;
    const std::vector<std::uint8_t>* expected;
  };
  const Case cases[] = {
      {R"("__pollux_bytes_k3x9_0")", &members.blobs[0]},
      {R"("__pollux_bytes_k3x9_1")", &members.blobs[1]},
      {R"("__pollux_bytes_k3x9_2")", nullptr},
      {R"("__pollux_bytes_k3x9_0" )", nullptr},
      {R"("__pollux_bytes_k3x9_0x")", nullptr},
      {R"("__pollux_bytes_k3x9_")", nullptr},
      {R"(["__pollux_bytes_k3x9_0"])", nullptr},
      {R"("__pollux_bytes_k3x9_0000000000")", nullptr},
  };
  for (const auto& c : cases) EXPECT_EQ(byte_member(c.value, members), c.expected) << c.value;
  EXPECT_EQ(byte_member(R"("__pollux_bytes__0")", ByteMembers{"__pollux_bytes__", {{1}}}), nullptr);
}

// Without blobs, or with a marker that splicing refuses, the caller gets its text back unchanged
// instead of an error.
TEST(ByteMembers, InliningWritesThemBackOrLeavesTheText) {
  const std::string json = R"({"a":"__pollux_bytes_k3x9_0"})";
  EXPECT_EQ(inline_byte_members(json, ByteMembers{std::string(kMarker), {{7, 8}}}), R"({"a":[7,8]})");
  EXPECT_EQ(inline_byte_members(json, ByteMembers{}), json);
  EXPECT_EQ(inline_byte_members(json, ByteMembers{"bad", {{7}}}), json);
}

}  // namespace
}  // namespace webhost::core
