// A byte-array argument of N MiB (default 50): parse and write time and peak heap of the
// dedicated scanner and writer against a generic nlohmann tree. Usage: bench_byte_array [MiB]
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/byte_array.hpp"
#include "core/call_args.hpp"
#include "heap_meter.hpp"

namespace {

using pollux::bench::heap_peak_since_reset;
using pollux::bench::reset_heap_peak;

struct Measure {
  double seconds;
  double peak_mib;
};

// The heap mark is reset before the clock starts and read after it stops, so neither is timed.
// Memory live at the reset is subtracted, so results kept from earlier phases do not count against
// this one.
Measure measure(const std::function<void()>& work) {
  reset_heap_peak();
  const auto start = std::chrono::steady_clock::now();
  work();
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  return {took.count(), static_cast<double>(heap_peak_since_reset()) / (1 << 20)};
}

// Both ratios are generic over ours, so above 1 favours the dedicated code: 4 MiB against 1 MiB
// prints 4.0x. The 0.001 floor avoids dividing by a zero peak.
void row(const char* what, const Measure& ours, const Measure& generic) {
  std::printf("%-30s ours %8.3f s %9.1f MiB | generic %8.3f s %9.1f MiB | %5.1fx faster, %5.1fx less heap\n",
              what, ours.seconds, ours.peak_mib, generic.seconds, generic.peak_mib,
              generic.seconds / ours.seconds, generic.peak_mib / std::max(ours.peak_mib, 0.001));
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t mib = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 50;
  std::vector<std::uint8_t> bytes(mib << 20);
  // The fixed seed gives the same bytes on every run, so runs can be compared.
  std::mt19937 rng(1);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());

  const pollux::core::Payload payload =
      "{\"name\":\"drop.bin\",\"data\":" + pollux::core::byte_array_json(bytes) + "}";
  const auto& text = std::get<std::string>(payload);
  std::printf("byte array of %zu MiB: argument text %.1f MiB (heap peaks exclude it)\n", mib,
              static_cast<double>(text.size()) / (1 << 20));

  // Declared outside the measured work so that the results survive for the comparison; their own
  // buffers are therefore part of each peak.
  std::vector<std::uint8_t> parsed_ours, parsed_generic;
  const Measure parse_ours = measure([&] {
    parsed_ours = pollux::core::CallArgs("save_as", payload).bytes("data").value();
  });
  const Measure parse_generic = measure([&] {
    parsed_generic = nlohmann::json::parse(text).at("data").get<std::vector<std::uint8_t>>();
  });
  if (parsed_ours != bytes || parsed_generic != bytes) {
    std::fprintf(stderr, "parsed bytes differ\n");
    return 1;
  }
  row("parse argument", parse_ours, parse_generic);

  std::string written_ours, written_generic;
  const Measure write_ours = measure([&] { written_ours = pollux::core::byte_array_json(bytes); });
  const Measure write_generic = measure([&] { written_generic = nlohmann::json(bytes).dump(); });
  // Compared character by character, so the dedicated writer has to match the library's compact
  // output exactly, separators included.
  if (written_ours != written_generic) {
    std::fprintf(stderr, "written texts differ\n");
    return 1;
  }
  row("write reply", write_ours, write_generic);

  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Linux reports ru_maxrss in KiB, hence the single division. It covers the whole process, with
  // the inputs and the generic side, unlike the peaks per phase above.
  std::printf("process peak RSS %.1f MiB\n", static_cast<double>(usage.ru_maxrss) / 1024);
  return 0;
}
