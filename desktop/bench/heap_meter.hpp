#pragma once
// Counts live heap bytes through the global operator new/delete, so each phase of a benchmark
// can report its own peak.
#include <cstddef>

namespace pollux::bench {

// Starts a new phase: the peak restarts from the bytes live now.
void reset_heap_peak();
// Highest live heap bytes since the last reset, above what was live at the reset.
std::size_t heap_peak_since_reset();

}  // namespace pollux::bench
