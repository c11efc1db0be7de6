/*
 * Checks the JSON text that to_json_text produces for records, containers, optionals and plain
 * values. Records are declared through a macro that lists their fields.
 */
#include <gtest/gtest.h>

#include "core/reply_json.hpp"

namespace pollux::core::test_records {

struct Entry {
  std::string path;
  bool is_dir = false;
  std::uint64_t size = 0;
  std::int64_t mtime = 0;
};
POLLUX_JSON_RECORD(Entry, path, is_dir, size, mtime)

struct Zebra {
  // z comes before a on purpose, so sorted output would differ from declared order.
  int z = 1;
  int a = 2;
  std::optional<std::string> m;
  nlohmann::json pass;
};
POLLUX_JSON_RECORD(Zebra, z, a, m, pass)

}  // namespace pollux::core::test_records

namespace pollux::core {
namespace {

using test_records::Entry;
using test_records::Zebra;

TEST(ReplyJson, RecordsKeepDeclaredFieldOrder) {
  // The record keeps z before a, while the nested nlohmann value sorts y and b. An empty optional
  // is written as null, not left out.
  EXPECT_EQ(to_json_text(Zebra{3, 4, std::nullopt, nlohmann::json::parse(R"({"y":1,"b":2})")}),
            R"({"z":3,"a":4,"m":null,"pass":{"b":2,"y":1}})");
  EXPECT_EQ(to_json_text(std::vector<Entry>{{"a/b", false, 3, 1700}, {"c", true, 0, 0}}),
            R"([{"path":"a/b","is_dir":false,"size":3,"mtime":1700},)"
            R"({"path":"c","is_dir":true,"size":0,"mtime":0}])");
}

TEST(ReplyJson, PlainValues) {
  EXPECT_EQ(to_json_text(std::string("路径\n")), "\"路径\\n\"");
  EXPECT_EQ(to_json_text(true), "true");
  EXPECT_EQ(to_json_text(std::optional<std::string>{}), "null");
  EXPECT_EQ(to_json_text(std::optional<std::string>{"v"}), "\"v\"");
  // Inside JSON text, bytes become an array of numbers.
  EXPECT_EQ(to_json_text(Bytes{1, 2}), "[1,2]");
  EXPECT_EQ(to_json_text(nlohmann::json::parse(R"({"b":[],"a":null})")), R"({"a":null,"b":[]})");
}

}  // namespace
}  // namespace pollux::core
