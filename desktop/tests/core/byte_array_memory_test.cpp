// A 50 MiB byte-array argument is read and written with bounded heap: the bytes themselves,
// or the text itself, plus a little, never a JSON tree.
#include <gtest/gtest.h>

#include <random>

#include "core/byte_array.hpp"
#include "core/call_args.hpp"
#include "heap_meter.hpp"

namespace pollux::core {
namespace {

constexpr std::size_t kSize = 50u << 20;
constexpr std::size_t kSlack = 1u << 20;

TEST(ByteArrayMemory, FiftyMebibyteRoundTripStaysWithinItsOwnSize) {
  std::vector<std::uint8_t> bytes(kSize);
  std::mt19937 rng(5);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());

  const std::string prefix = "{\"name\":\"big.bin\",\"data\":";
  const Payload payload = prefix + byte_array_json(bytes) + "}";
  const std::size_t text_size = std::get<std::string>(payload).size();

  bench::reset_heap_peak();
  auto parsed = CallArgs("save_as", payload).bytes("data");
  ASSERT_TRUE(parsed);
  EXPECT_LE(bench::heap_peak_since_reset(), kSize + kSlack);
  EXPECT_EQ(*parsed, bytes);

  bench::reset_heap_peak();
  const std::string written = byte_array_json(*parsed);
  EXPECT_LE(bench::heap_peak_since_reset(), written.size() + kSlack);
  EXPECT_EQ(prefix.size() + written.size() + 1, text_size);
}

}  // namespace
}  // namespace pollux::core
