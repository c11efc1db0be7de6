/*
 * Replaces the global new and delete of the program it is linked into and keeps a running total of
 * live bytes with its high mark. Allocations raise the total and then the mark, frees lower only
 * the total, and a reset moves base and mark to the current total. Memory taken from malloc
 * directly is not seen.
 */
#include "heap_meter.hpp"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace pollux::bench {
namespace {

std::atomic<std::size_t> g_live{0};
std::atomic<std::size_t> g_peak{0};
std::atomic<std::size_t> g_base{0};

void* counted_alloc(std::size_t size) {
  // malloc(0) may return null, which would be mistaken for exhaustion.
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  // Counts the block's usable size, which the free side can ask for again, so both sides add and
  // subtract the same amount.
  const std::size_t live = g_live += malloc_usable_size(p);
  std::size_t peak = g_peak.load();
  // A failed exchange reloads peak, so the loop ends once this thread has stored its value or
  // another has stored one at least as high.
  while (live > peak && !g_peak.compare_exchange_weak(peak, live)) {
  }
  return p;
}

void counted_free(void* p) noexcept {
  if (p == nullptr) return;
  g_live -= malloc_usable_size(p);
  std::free(p);
}

}  // namespace

void reset_heap_peak() {
  g_base = g_live.load();
  g_peak = g_live.load();
}

std::size_t heap_peak_since_reset() { return g_peak.load() - g_base.load(); }

}  // namespace pollux::bench

void* operator new(std::size_t size) { return pollux::bench::counted_alloc(size); }
void* operator new[](std::size_t size) { return pollux::bench::counted_alloc(size); }
void operator delete(void* p) noexcept { pollux::bench::counted_free(p); }
void operator delete[](void* p) noexcept { pollux::bench::counted_free(p); }
void operator delete(void* p, std::size_t) noexcept { pollux::bench::counted_free(p); }
void operator delete[](void* p, std::size_t) noexcept { pollux::bench::counted_free(p); }
