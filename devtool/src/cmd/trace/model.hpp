#pragma once
// Traces as the device reports them, read strictly: a wrong type or a time that
// is not RFC 3339 makes the whole reply fail.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.hpp"
#include "core/result.hpp"

namespace qm::trace {

// A point in time; the zero value stands for an absent time.
struct Instant {
  int64_t seconds = -62135596800;  // 0001-01-01T00:00:00Z
  int32_t nanos = 0;
  auto operator<=>(const Instant&) const = default;
};

Result<Instant> parseRfc3339(std::string_view text);
// "MM-DD HH:MM:SS" in the local time zone.
std::string localStamp(const Instant& t);
// RFC 3339 in UTC with whole seconds, e.g. 2026-01-02T03:04:05Z.
std::string utcStamp(int64_t unixSeconds);

struct Summary {
  std::string traceId, rootKind, name, agentId, inputPreview, status;
  Instant startedAt;
  int64_t durationMs = 0, spanCount = 0, errorCount = 0, totalTokens = 0;
};

struct Span {
  std::string spanId, parentSpanId, kind, name, agentId, status, statusMsg, source;
  Instant startedAt;
  int64_t durationMs = 0, ttftMs = 0;
  json::Value attrs = json::Value::object();
  std::map<std::string, std::string> content;
};

struct ListReply {
  std::vector<Summary> items;
  std::string nextCursor;
};

struct Detail {
  Summary summary;
  std::vector<Span> spans;
};

Result<ListReply> parseList(std::string_view body);
Result<Detail> parseDetail(std::string_view body);

}  // namespace qm::trace
