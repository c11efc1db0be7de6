#pragma once
// How traces look on the console: one line per trace, or a span tree.
#include <ostream>
#include <string>
#include <string_view>

#include "cmd/trace/model.hpp"

namespace qm::trace {

// 999ms, 1.0s, 1.2s (one decimal, correctly rounded), -5ms.
std::string fmtMS(int64_t ms);
// White-space runs as one blank, trimmed, cut to `limit` code points plus "…".
std::string oneLine(std::string_view text, size_t limit);
std::string errLabel(const Span& s);

void printTraceList(std::ostream& out, const ListReply& list);
// Deeper levels than this are not walked (a hostile chain would print its indent quadratically).
inline constexpr int kMaxTreeDepth = 1000;
void printTraceTree(std::ostream& out, const Detail& trace, bool withContent);

}  // namespace qm::trace
