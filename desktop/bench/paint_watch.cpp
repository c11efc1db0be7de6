// Starts a program on the current X display and reports, in milliseconds from its start, when
// its first page content reached the screen: coloured (non-grey) pixels that were not there
// before, over at least a few hundred square pixels. Window frames and blank views are grey or
// white, so they do not count. Then waits `settle_ms` and reports the proportional set
// size (PSS) of the program's whole process tree, and its anonymous part (shared libraries' pages
// are split with every other process mapping them, so the total moves with what else runs), and
// ends the tree.
// Usage: bench_paint_watch <settle_ms> <program> [args...]  → "paint_ms <n>\npss_kib <n>\npss_anon_kib <n>"
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kStride = 8;  // every 8th pixel of every 8th row
constexpr std::size_t kPaintedSamples = 8;
// The X server is single-threaded: grabbing the screen back to back would starve the very
// drawing being waited for.
constexpr auto kPollGap = std::chrono::milliseconds(10);

using Clock = std::chrono::steady_clock;

std::vector<unsigned long> sample_screen(Display* display) {
  const Window root = DefaultRootWindow(display);
  XWindowAttributes attributes;
  XGetWindowAttributes(display, root, &attributes);
  XImage* image = XGetImage(display, root, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  std::vector<unsigned long> pixels;
  if (!image) return pixels;
  for (int y = 0; y < attributes.height; y += kStride) {
    for (int x = 0; x < attributes.width; x += kStride) pixels.push_back(XGetPixel(image, x, y));
  }
  XDestroyImage(image);
  return pixels;
}

bool coloured(unsigned long pixel) {
  const int r = (pixel >> 16) & 255, g = (pixel >> 8) & 255, b = pixel & 255;
  const int high = std::max({r, g, b}), low = std::min({r, g, b});
  return high - low > 12;
}

bool painted(const std::vector<unsigned long>& before, const std::vector<unsigned long>& now) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < now.size() && i < before.size(); ++i) {
    if (now[i] != before[i] && coloured(now[i])) ++count;
  }
  return count >= kPaintedSamples;
}

int parent_of(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const auto close = line.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream rest(line.substr(close + 2));
  std::string state;
  int parent = -1;
  rest >> state >> parent;
  return parent;
}

std::set<int> process_tree(int root) {
  std::vector<std::pair<int, int>> all;  // pid, parent
  if (DIR* proc = ::opendir("/proc")) {
    while (const dirent* entry = ::readdir(proc)) {
      const int pid = std::atoi(entry->d_name);
      if (pid > 0) all.emplace_back(pid, parent_of(pid));
    }
    ::closedir(proc);
  }
  std::set<int> tree{root};
  for (bool grew = true; grew;) {
    grew = false;
    for (const auto& [pid, parent] : all) {
      if (tree.count(parent) && tree.insert(pid).second) grew = true;
    }
  }
  return tree;
}

// One field of a process's memory rollup, in KiB ("Pss:", "Pss_Anon:").
long rollup_kib(int pid, const std::string& field) {
  std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
  for (std::string key; rollup >> key;) {
    long value = 0;
    if (key == field && rollup >> value) return value;
  }
  return 0;
}

// A busy X server can refuse a connection for a moment (e.g. right after many clients left).
Display* open_display() {
  const auto limit = Clock::now() + std::chrono::seconds(10);
  for (;;) {
    if (Display* display = XOpenDisplay(nullptr)) return display;
    if (Clock::now() >= limit) return nullptr;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: bench_paint_watch <settle_ms> <program> [args...]\n");
    return 2;
  }
  Display* display = open_display();
  if (!display) {
    std::fprintf(stderr, "bench_paint_watch: cannot open the X display\n");
    return 2;
  }
  const auto before = sample_screen(display);
  const auto start = Clock::now();
  const pid_t child = ::fork();
  if (child == 0) {
    ::setpgid(0, 0);
    ::execvp(argv[2], argv + 2);
    ::_exit(127);
  }
  const auto limit = start + std::chrono::seconds(30);
  bool seen = false;
  while (!seen && Clock::now() < limit && ::waitpid(child, nullptr, WNOHANG) == 0) {
    seen = painted(before, sample_screen(display));
    if (!seen) std::this_thread::sleep_for(kPollGap);
  }
  const auto paint_ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[1])));
  long total = 0, anonymous = 0;
  for (const int pid : process_tree(child)) {
    total += rollup_kib(pid, "Pss:");
    anonymous += rollup_kib(pid, "Pss_Anon:");
  }
  ::kill(-child, SIGTERM);
  ::waitpid(child, nullptr, 0);
  XCloseDisplay(display);
  if (!seen) return 1;
  std::printf("paint_ms %.0f\npss_kib %ld\npss_anon_kib %ld\n", paint_ms, total, anonymous);
  return 0;
}
