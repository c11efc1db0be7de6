// Packs a ~100 MB tree with the tool's package writer and with `tar czf`, and
// prints both times and their ratio. A benchmark, not a test: nothing is asserted.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "core/proc.hpp"
#include "pkg/build.hpp"

namespace fs = std::filesystem;

namespace {

// 200 files of 512 KiB in 10 folders: half text-like, half random bytes.
void makeTree(const fs::path& root) {
  std::mt19937 rng(42);
  std::string chunk(512 * 1024, '\0');
  for (int d = 0; d < 10; ++d) {
    fs::create_directories(root / ("dir" + std::to_string(d)));
    for (int f = 0; f < 20; ++f) {
      const bool random = f % 2 == 0;
      for (size_t i = 0; i < chunk.size(); ++i)
        chunk[i] = random ? static_cast<char>(rng()) : static_cast<char>('a' + (i * 7 + f) % 26);
      std::ofstream(root / ("dir" + std::to_string(d)) / ("file" + std::to_string(f) + ".bin"), std::ios::binary)
          << chunk;
    }
  }
}

template <class F>
double seconds(F&& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
  const fs::path work = fs::temp_directory_path() / ("qm-bench-" + std::to_string(::getpid()));
  const fs::path tree = work / "tree";
  makeTree(tree);
  const double own = seconds([&] { (void)qm::pkg::writeTarGz(tree, work / "ours.tgz"); });
  const auto ours = static_cast<uintmax_t>(fs::exists(work / "ours.tgz") ? fs::file_size(work / "ours.tgz") : 0);
  const double baseline = seconds([&] { (void)qm::runCmd("tar", {"czf", (work / "baseline.tgz").string(), "-C", tree.string(), "."}, work); });
  std::printf("package writer: %.2f s (%ju bytes)\n", own, ours);
  std::printf("tar czf:        %.2f s (%ju bytes)\n", baseline, static_cast<uintmax_t>(fs::file_size(work / "baseline.tgz")));
  std::printf("ratio:          %.2f\n", own / baseline);
  fs::remove_all(work);
}
