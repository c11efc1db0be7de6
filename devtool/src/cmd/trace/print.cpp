/*
 * Renders parsed traces as text. The list view prints one padded line per summary. The tree view
 * groups spans by parent id, sorts each group by start time and walks the groups depth first,
 * calling printSpan for each span it reaches. Free text from the reply, such as previews, contents
 * and status messages, passes through oneLine so that it cannot break the layout with line breaks.
 */
#include "cmd/trace/print.hpp"

#include <algorithm>
#include <cstdio>
#include <set>
#include <unordered_map>

#include "core/text.hpp"

namespace qm::trace {
namespace {

// decodeUtf8 moves i forward itself; the loop only counts the steps.
size_t codePoints(std::string_view s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); ++n) {
    bool valid = false;
    decodeUtf8(s, i, valid);
  }
  return n;
}

// Width is counted in code points, not bytes, so non-ASCII text is not padded too little. Longer
// text is left whole and pushes the columns after it.
std::string padRight(const std::string& s, size_t width) {
  const size_t n = codePoints(s);
  return n >= width ? s : s + std::string(width - n, ' ');
}

std::string padLeft(const std::string& s, size_t width) {
  const size_t n = codePoints(s);
  return n >= width ? s : std::string(width - n, ' ') + s;
}

// The format must take exactly one long long, as the value is cast to that.
std::string fixedWidth(const char* format, int64_t v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, format, static_cast<long long>(v));
  return buf;
}

// A text member of the attributes (exact key, the last one wins), or "".
std::string attrText(const json::Value& attrs, std::string_view key) {
  std::string found;
  for (const auto& m : attrs.members)
    if (m.key == key) found = m.value.isString() ? m.value.text : "";
  return found;
}

}  // namespace

// Seconds are the largest unit, and rounding can carry over: 59999 prints as 60.0s.
std::string fmtMS(int64_t ms) {
  if (ms < 1000) return std::to_string(ms) + "ms";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(ms) / 1000.0);
  return std::string(buf) + "s";
}

std::string oneLine(std::string_view text, size_t limit) {
  std::string joined;
  bool pendingBlank = false;
  for (size_t i = 0; i < text.size();) {
    const size_t start = i;
    bool valid = false;
    const char32_t cp = decodeUtf8(text, i, valid);
    if (valid && isUnicodeSpace(cp)) {
      // A blank is only remembered here and written before the next visible character, so leading
      // and trailing runs vanish: " a \n b " becomes "a b".
      pendingBlank = !joined.empty();
      continue;
    }
    if (pendingBlank) joined += ' ';
    pendingBlank = false;
    // Copies the original bytes, including those that did not decode.
    joined.append(text.substr(start, i - start));
  }
  size_t count = 0;
  for (size_t i = 0; i < joined.size(); ++count) {
    // Reached only while text remains, so exactly limit code points stay unmarked: with limit 3,
    // "abc" is kept and "abcd" becomes "abc…".
    if (count == limit) return joined.substr(0, i) + "…";
    bool valid = false;
    decodeUtf8(joined, i, valid);
  }
  return joined;
}

// Prefers the status message, then the error.type attribute, then a fixed word.
std::string errLabel(const Span& s) {
  if (!s.statusMsg.empty()) return oneLine(s.statusMsg, 80);
  if (std::string t = attrText(s.attrs, "error.type"); !t.empty()) return t;
  return "error";
}

void printTraceList(std::ostream& out, const ListReply& list) {
  if (list.items.empty()) out << "(没有链路)\n";
  for (const Summary& t : list.items) {
    out << (t.status == "error" ? "✗" : " ") << " " << t.traceId << "  " << localStamp(t.startedAt) << "  "
        << padRight(t.rootKind, 16) << " " << padRight(t.agentId, 12) << " " << padLeft(fmtMS(t.durationMs), 7) << "  "
        << fixedWidth("%3lld", t.spanCount) << " span  " << fixedWidth("%6lld", t.totalTokens) << " tok  "
        << oneLine(t.inputPreview, 40) << "\n";
  }
  if (!list.nextCursor.empty()) out << "\n更多: qm trace ls --cursor " << list.nextCursor << "\n";
}

namespace {

void printSpan(std::ostream& out, const Span& s, int depth, bool withContent) {
  const std::string indent(static_cast<size_t>(depth) * 2, ' ');
  std::string extra;
  if (s.ttftMs > 0) extra = "  首token " + fmtMS(s.ttftMs);
  if (s.source == "otlp")
    if (std::string service = attrText(s.attrs, "service.name"); !service.empty()) extra += "  [" + service + "]";
  const std::string failure = s.status == "error" ? "  ✗ " + errLabel(s) : "";
  out << indent << "├ " << s.name << " (" << s.kind << ") " << fmtMS(s.durationMs) << extra << failure << "\n";
  if (!withContent) return;
  static const std::string prefix = "quillmar.content.";
  // The map yields the contents in order of their full keys; the prefix is dropped for display
  // only.
  for (const auto& [key, value] : s.content) {
    const std::string shown = startsWith(key, prefix) ? key.substr(prefix.size()) : key;
    out << indent << "│   " << shown << ": " << oneLine(value, 160) << "\n";
  }
}

}  // namespace

void printTraceTree(std::ostream& out, const Detail& trace, bool withContent) {
  const Summary& t = trace.summary;
  out << t.traceId << "  " << t.rootKind << "  " << t.name << "  " << fmtMS(t.durationMs) << "  " << t.spanCount
      << " span  " << t.totalTokens << " tok\n";

  std::set<std::string> ids;
  for (const Span& s : trace.spans) ids.insert(s.spanId);
  std::unordered_map<std::string, std::vector<const Span*>> groups;
  // A span whose parent is not in this reply goes into the "" group and is shown at the top level
  // instead of being lost.
  for (const Span& s : trace.spans) groups[ids.count(s.parentSpanId) ? s.parentSpanId : ""].push_back(&s);
  // The sort is stable, so spans with equal start times keep the order of the reply.
  for (auto& [parent, spans] : groups)
    std::stable_sort(spans.begin(), spans.end(), [](const Span* a, const Span* b) { return a->startedAt < b->startedAt; });

  // Depth first with an explicit stack; the ids on the current path stop cycles.
  struct Frame {
    // Points into groups, which must not lose or reorder entries during the walk.
    const std::vector<const Span*>* spans;
    size_t next;
    int depth;
    std::string id;
  };
  // Holding "" from the start keeps a span with an empty id from opening the top-level group again
  // beneath itself.
  std::multiset<std::string> onPath{""};
  std::vector<Frame> stack;
  if (auto root = groups.find(""); root != groups.end()) stack.push_back({&root->second, 0, 0, ""});
  while (!stack.empty()) {
    Frame& top = stack.back();
    // The group is finished, so its id leaves the path and may be entered again from another
    // branch.
    if (top.next == top.spans->size()) {
      onPath.erase(onPath.find(top.id));
      stack.pop_back();
      continue;
    }
    const Span& s = *(*top.spans)[top.next++];
    // Copied because the push below can move the frames and leave top dangling; s points into the
    // trace and stays valid.
    const int depth = top.depth;
    printSpan(out, s, depth, withContent);
    auto children = groups.find(s.spanId);
    // If a second span "a" names "a" as its parent, it is printed under the first one, but its own
    // children are not opened again.
    if (children == groups.end() || onPath.count(s.spanId)) continue;
    if (depth + 1 >= kMaxTreeDepth) {
      out << std::string(static_cast<size_t>(depth + 1) * 2, ' ') << "…\n";
      continue;
    }
    onPath.insert(s.spanId);
    stack.push_back({&children->second, 0, depth + 1, s.spanId});
  }

  // Also printed when the trace has no spans at all.
  if (withContent && std::none_of(trace.spans.begin(), trace.spans.end(), [](const Span& s) { return !s.content.empty(); }))
    out << "\n(无内容:该设备未开启 TRACE_CONTENT 内容采集)\n";
}

}  // namespace qm::trace
