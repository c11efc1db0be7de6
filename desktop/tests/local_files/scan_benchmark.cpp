// Scans a tree of 100,000 files and compares the time with `find` listing sizes and times of
// the same tree. Prints numbers only; run by hand: local_files_scan_benchmark [files]
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/local_files/local_files.hpp"

namespace fs = std::filesystem;

namespace {

// The steady clock is used because it does not jump when the system time is set.
double seconds_of(const auto& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  // An argument that is not a number becomes 0 and gives an empty tree.
  const int files = argc > 1 ? std::atoi(argv[1]) : 100000;
  std::string pattern = (fs::temp_directory_path() / "local_scan_bench_XXXXXX").string();
  if (!::mkdtemp(pattern.data())) return 1;
  const fs::path root = pattern;
  for (int i = 0; i < files; ++i) {
    // Each folder holds up to 100 files: file 12345 goes to d12/e3, as 12345 / 1000 = 12 and 123 %
    // 10 = 3. The folder is made at each multiple of 100, before its first file.
    const fs::path folder = root / ("d" + std::to_string(i / 1000)) / ("e" + std::to_string(i / 100 % 10));
    if (i % 100 == 0) fs::create_directories(folder);
    const int fd = ::open((folder / ("f" + std::to_string(i))).c_str(), O_WRONLY | O_CREAT, 0644);
    if (fd >= 0) ::close(fd);
  }
  std::size_t entries = 0;
  const double scan = seconds_of([&] { entries = pollux::local_files::local_scan(root.string())->size(); });
  // -mindepth 1 leaves out the root, and sort is included because local_scan also returns its
  // entries in order.
  const std::string find = "find '" + root.string() + "' -mindepth 1 -printf '%P %s %T@\\n' | sort > /dev/null";
  const double baseline = seconds_of([&] { std::system(find.c_str()); });
  std::printf("local_scan: %zu entries in %.3f s; find | sort: %.3f s; ratio %.2f\n", entries, scan, baseline,
              scan / baseline);
  fs::remove_all(root);
  return 0;
}
