/*
 * Checks the byte-array JSON writer and parser against nlohmann/json as reference. The writer must
 * match its compact output character for character, and the parser must also accept its indented
 * form.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>

#include "core/byte_array.hpp"

namespace pollux::core {
namespace {

// A fixed seed gives the same bytes on every run, so a failure can be repeated.
std::vector<std::uint8_t> random_bytes(std::size_t size, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<std::uint8_t> bytes(size);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
  return bytes;
}

TEST(ByteArray, WriterEqualsGenericJsonOnRandomData) {
  for (const std::size_t size : {0u, 1u, 2u, 1000u, 65537u}) {
    const auto bytes = random_bytes(size, static_cast<unsigned>(size));
    EXPECT_EQ(byte_array_json(bytes), nlohmann::json(bytes).dump()) << size;
  }
}

TEST(ByteArray, ParsesWhatEitherWriterProduces) {
  const auto bytes = random_bytes(100000, 7);
  std::vector<std::uint8_t> parsed;
  ASSERT_TRUE(parse_byte_array(byte_array_json(bytes), parsed));
  EXPECT_EQ(parsed, bytes);
  // The vector still holds the first result, so the parser must replace old content and not append
  // to it.
  ASSERT_TRUE(parse_byte_array(nlohmann::json(bytes).dump(2), parsed));  // with blanks
  EXPECT_EQ(parsed, bytes);
}

TEST(ByteArray, AppendsAfterExistingText) {
  std::string out = "x=";
  // The values have one, two and three digits.
  append_byte_array_json(out, std::vector<std::uint8_t>{0, 10, 100});
  EXPECT_EQ(out, "x=[0,10,100]");
}

TEST(ByteArray, RefusesAnythingButPlainIntegersUpTo255) {
  std::vector<std::uint8_t> out;
  // Even 1.0, 1e0 and 01 are refused, though each would come to 1.
  for (const char* text : {"", "[", "]", "[1,]", "[,1]", "[1 2]", "[256]", "[1000]", "[-1]",
                           "[+1]", "[1.0]", "[1e0]", "[01]", "[null]", "[true]", "[\"1\"]",
                           "[1]x", "[[1]]", "{}", "1"}) {
    EXPECT_FALSE(parse_byte_array(text, out)) << text;
  }
}

}  // namespace
}  // namespace pollux::core
