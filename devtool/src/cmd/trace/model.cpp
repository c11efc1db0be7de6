/*
 * Turns the JSON replies about traces into typed records and converts between time text and
 * seconds since 1970. parseList and parseDetail first require an object at the top, then hand its
 * parts to readSummary, readSpan and readList. Scalar members go through Reader, which holds on to
 * the first error while the rest of the chain is skipped. Errors travel up as Results, so a caller
 * gets a complete record or a message, not a half-filled reply.
 */
#include "cmd/trace/model.hpp"

#include <ctime>

namespace qm::trace {
namespace {

// Reads exactly n decimal digits, with no sign or blank allowed. The length is checked before any
// character is touched; on a bad character out may already hold a partial value.
bool digits(std::string_view s, size_t pos, size_t n, int& out) {
  if (pos + n > s.size()) return false;
  out = 0;
  for (size_t i = pos; i < pos + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    out = out * 10 + (s[i] - '0');
  }
  return true;
}

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must be 1 to 12, as it indexes the table.
int daysIn(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

// Days from 1970-01-01 to the civil date (proleptic Gregorian).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // falls at the end.
  y -= m <= 2;
  // Rounds down for negative years too: -1 gives era -1, which leaves 399 as the year within the
  // era.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Days since 1 March. April has month index 1, so (153 + 2) / 5 = 31, the length of March.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era of 400 years has 146097 days, and 719468 is the count at 1970-01-01. That date becomes
  // year 1969, era 4, year of era 369, day of year 306 and day of era 135080; 4 * 146097 + 135080
  // - 719468 = 0.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Reads the members a record needs; the first type error fails the whole reply.
class Reader {
 public:
  // Keeps a reference, so the JSON value must outlive the reader.
  explicit Reader(const json::Value& o) : o_(o) {}
  Reader& text(const char* key, std::string& into) {
    if (ok_) take(json::stringField(o_, key), into);
    return *this;
  }
  Reader& integer(const char* key, int64_t& into) {
    if (ok_) take(json::intField(o_, key), into);
    return *this;
  }
  // A missing or null member leaves the target at its present value, which for a fresh record is
  // the absent time. An empty string is not absent: it goes to the parser and fails.
  Reader& time(const char* key, Instant& into) {
    if (!ok_) return *this;
    const json::Value* v = json::findFold(o_, key);
    if (!v || v->isNull()) return *this;
    if (!v->isString()) return failWith("json: cannot unmarshal " + json::kindName(v->kind) + " into field " + key);
    take(parseRfc3339(v->text), into);
    return *this;
  }
  Result<void> result() const {
    if (ok_) return {};
    return fail(error_);
  }
  // Since the member readers check ok_ before doing anything, the first message is not overwritten
  // by later members.
  Reader& failWith(std::string e) {
    ok_ = false;
    error_ = std::move(e);
    return *this;
  }

 private:
  template <class T>
  void take(Result<T> r, T& into) {
    if (r) into = std::move(*r);
    else failWith(r.error());
  }
  const json::Value& o_;
  bool ok_ = true;
  std::string error_;
};

// Serves both replies: each element of a list, and the top object of a detail reply, where these
// members sit beside "spans".
Result<void> readSummary(const json::Value& o, Summary& s) {
  return Reader(o)
      .text("trace_id", s.traceId)
      .text("root_kind", s.rootKind)
      .text("name", s.name)
      .text("agent_id", s.agentId)
      .text("input_preview", s.inputPreview)
      .text("status", s.status)
      .time("started_at", s.startedAt)
      .integer("duration_ms", s.durationMs)
      .integer("span_count", s.spanCount)
      .integer("error_count", s.errorCount)
      .integer("total_tokens", s.totalTokens)
      .result();
}

Result<void> readSpan(const json::Value& o, Span& s) {
  Reader r(o);
  r.text("span_id", s.spanId)
      .text("parent_span_id", s.parentSpanId)
      .text("kind", s.kind)
      .text("name", s.name)
      .text("agent_id", s.agentId)
      .time("started_at", s.startedAt)
      .integer("duration_ms", s.durationMs)
      .integer("ttft_ms", s.ttftMs)
      .text("status", s.status)
      .text("status_msg", s.statusMsg)
      .text("source", s.source);
  // Must come before the code below, which returns its own errors and would otherwise lose the
  // reader's.
  if (auto done = r.result(); !done) return done;
  if (const json::Value* attrs = json::findFold(o, "attrs"); attrs && !attrs->isNull()) {
    if (!attrs->isObject()) return fail("json: cannot unmarshal " + json::kindName(attrs->kind) + " into field attrs");
    s.attrs = *attrs;
  }
  if (const json::Value* content = json::findFold(o, "content"); content && !content->isNull()) {
    if (!content->isObject())
      return fail("json: cannot unmarshal " + json::kindName(content->kind) + " into field content");
    // Null texts are skipped, other non-strings fail the span, and a repeated key keeps its last
    // string.
    for (const auto& m : content->members) {
      if (m.value.isNull()) continue;
      if (!m.value.isString())
        return fail("json: cannot unmarshal " + json::kindName(m.value.kind) + " into field content of type string");
      s.content[m.key] = m.value.text;
    }
  }
  return {};
}

// Each element of a list member read with `read`; null elements stay zero records.
template <class T, class F>
Result<void> readList(const json::Value& o, const char* key, std::vector<T>& into, F read) {
  const json::Value* list = json::findFold(o, key);
  // A missing or null list counts as empty, not as an error.
  if (!list || list->isNull()) return {};
  if (list->kind != json::Kind::Array) return fail("json: cannot unmarshal " + json::kindName(list->kind) + " into field " + key);
  for (const auto& item : list->items) {
    T record;
    if (!item.isNull()) {
      if (auto ok = json::expectObject(item); !ok) return ok;
      if (auto ok = read(item, record); !ok) return ok;
    }
    into.push_back(std::move(record));
  }
  return {};
}

Result<json::Value> parseObject(std::string_view body) {
  auto v = json::parse(body);
  if (!v) return Error{v.error()};
  if (auto ok = json::expectObject(*v); !ok) return Error{ok.error()};
  return v;
}

}  // namespace

Result<Instant> parseRfc3339(std::string_view s) {
  const Error bad = fail("parsing time " + std::string(s) + " as RFC 3339");
  int year, month, day, hour, minute, second;
  // The size test stands before the fixed positions are indexed; 20 is the length of the shortest
  // form, such as 2026-01-02T03:04:05Z.
  if (!digits(s, 0, 4, year) || s.size() < 20 || s[4] != '-' || !digits(s, 5, 2, month) || s[7] != '-' ||
      !digits(s, 8, 2, day) || s[10] != 'T' || !digits(s, 11, 2, hour) || s[13] != ':' || !digits(s, 14, 2, minute) ||
      s[16] != ':' || !digits(s, 17, 2, second))
    return bad;
  // The month is tested before daysIn uses it. A second of 60 is refused, so leap seconds do not
  // parse.
  if (month < 1 || month > 12 || day < 1 || day > daysIn(year, month) || hour > 23 || minute > 59 || second > 59)
    return bad;
  size_t pos = 19;
  int32_t nanos = 0;
  // Digits past the ninth are read but dropped, and shorter fractions are scaled up: ".5" gives 5
  // after one digit, then eight multiplications by ten make 500000000. A point without digits
  // fails.
  if (s[pos] == '.') {
    size_t start = ++pos;
    int scale = 0;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
      if (scale < 9) nanos = nanos * 10 + (s[pos] - '0'), ++scale;
      ++pos;
    }
    if (pos == start) return bad;
    while (scale++ < 9) nanos *= 10;
  }
  int offset = 0;
  // The zone has to end the text, so trailing characters are an error in either form.
  if (pos < s.size() && s[pos] == 'Z' && pos + 1 == s.size()) {
    offset = 0;
  } else if (pos + 6 == s.size() && (s[pos] == '+' || s[pos] == '-') && s[pos + 3] == ':') {
    int oh, om;
    if (!digits(s, pos + 1, 2, oh) || !digits(s, pos + 4, 2, om) || oh > 23 || om > 59) return bad;
    // Seconds ahead of UTC, subtracted below: 03:04:05+08:00 has offset 28800 and becomes 19:04:05
    // UTC on the day before.
    offset = (oh * 60 + om) * 60 * (s[pos] == '-' ? -1 : 1);
  } else {
    return bad;
  }
  const int64_t days = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  return Instant{days * 86400 + hour * 3600 + minute * 60 + second - offset, nanos};
}

// The buffer starts as an empty text, which is what comes back if the time cannot be converted.
std::string localStamp(const Instant& t) {
  const time_t secs = static_cast<time_t>(t.seconds);
  tm local{};
  char buf[64] = "";
  if (localtime_r(&secs, &local)) std::strftime(buf, sizeof buf, "%m-%d %H:%M:%S", &local);
  return buf;
}

std::string utcStamp(int64_t unixSeconds) {
  const time_t secs = static_cast<time_t>(unixSeconds);
  tm utc{};
  char buf[64] = "";
  if (gmtime_r(&secs, &utc)) std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return buf;
}

Result<ListReply> parseList(std::string_view body) {
  auto o = parseObject(body);
  if (!o) return Error{o.error()};
  ListReply reply;
  if (auto ok = readList(*o, "items", reply.items, readSummary); !ok) return Error{ok.error()};
  auto cursor = json::stringField(*o, "next_cursor");
  if (!cursor) return Error{cursor.error()};
  reply.nextCursor = *cursor;
  return reply;
}

Result<Detail> parseDetail(std::string_view body) {
  auto o = parseObject(body);
  if (!o) return Error{o.error()};
  Detail d;
  if (auto ok = readSummary(*o, d.summary); !ok) return Error{ok.error()};
  if (auto ok = readList(*o, "spans", d.spans, readSpan); !ok) return Error{ok.error()};
  return d;
}

}  // namespace qm::trace
