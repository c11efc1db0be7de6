/*
 * Feeds raw HTTP replies to `device_from_reply` and compares the resulting record, then checks the
 * JSON text that `devices_to_json` writes. Only a non-empty string `device_id` is required; other
 * fields of the wrong type fall back to their defaults. The replies are table cases, each of which
 * becomes its own named test.
 */
#include "host/lan/device_info.hpp"

#include <gtest/gtest.h>

namespace pollux::lan {
namespace {

const Ipv4 kHost{{192, 168, 1, 42}};
// Ends with the blank line that separates the headers from the body, so cases can append a body
// directly.
const std::string kHead = "HTTP/1.0 200 OK\r\nContent-Type: application/json\r\n\r\n";

struct ReplyCase {
  std::string name;
  std::string raw;
  std::optional<DeviceInfo> expected;
};

// The record expected when only the id is usable: the other fields have their defaults and the
// address comes from `kHost` and port 8080.
DeviceInfo only_id(std::string id) {
  return DeviceInfo{std::move(id), "", "http://192.168.1.42:8080", false, 0, ""};
}
DeviceInfo with_owner(std::int64_t owner) {
  auto d = only_id("d1");
  d.owner_id = owner;
  return d;
}

// gtest finds this overload by argument type and prints the case name instead of dumping the raw
// reply.
void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }

class DeviceFromReply : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(DeviceFromReply, BuildsTheRecordByTheFieldRules) {
  EXPECT_EQ(device_from_reply(GetParam().raw, kHost, 8080), GetParam().expected);
}

// The owner cases set the number rule: only a plain integer that fits 64 signed bits counts. So
// 12.0 and 1e3 give 0 rather than 12 and 1000, and 9223372036854775808, one above the maximum,
// also gives 0. The HTTP status is ignored, and white space around the body is trimmed, including
// the ideographic space U+3000. An invalid byte becomes U+FFFD and does not reject the reply.
INSTANTIATE_TEST_SUITE_P(
    Replies, DeviceFromReply,
    ::testing::Values(
        ReplyCase{"AllFields",
                  kHead + R"({"device_id":"d1","name":"客厅","bound":true,"owner_id":12,"bind_code":"X9"})",
                  DeviceInfo{"d1", "客厅", "http://192.168.1.42:8080", true, 12, "X9"}},
        ReplyCase{"OnlyDeviceId", kHead + R"({"device_id":"d1"})", only_id("d1")},
        ReplyCase{"EmptyDeviceId", kHead + R"({"device_id":""})", std::nullopt},
        ReplyCase{"NumericDeviceId", kHead + R"({"device_id":7})", std::nullopt},
        ReplyCase{"MissingDeviceId", kHead + R"({"name":"x"})", std::nullopt},
        ReplyCase{"NotAnObject", kHead + R"(["d1"])", std::nullopt},
        ReplyCase{"NotJson", kHead + "device d1", std::nullopt},
        ReplyCase{"TrailingGarbage", kHead + R"({"device_id":"d1"} x)", std::nullopt},
        ReplyCase{"NoHeaderEnd", "HTTP/1.0 200 OK\r\n" R"({"device_id":"d1"})", std::nullopt},
        ReplyCase{"Status404StillCounts", "HTTP/1.0 404 Not Found\r\n\r\n" R"({"device_id":"d1"})", only_id("d1")},
        ReplyCase{"WhiteSpaceAroundBody", kHead + "\r\n \t" R"({"device_id":"d1"})" "\n\xE3\x80\x80", only_id("d1")},
        ReplyCase{"NegativeOwner", kHead + R"({"device_id":"d1","owner_id":-7})", with_owner(-7)},
        ReplyCase{"OwnerWithFraction", kHead + R"({"device_id":"d1","owner_id":12.0})", with_owner(0)},
        ReplyCase{"OwnerWithExponent", kHead + R"({"device_id":"d1","owner_id":1e3})", with_owner(0)},
        ReplyCase{"OwnerAboveInt64", kHead + R"({"device_id":"d1","owner_id":9223372036854775808})", with_owner(0)},
        ReplyCase{"OwnerInt64Max", kHead + R"({"device_id":"d1","owner_id":9223372036854775807})",
                  with_owner(9223372036854775807LL)},
        ReplyCase{"OwnerAsString", kHead + R"({"device_id":"d1","owner_id":"5"})", with_owner(0)},
        ReplyCase{"BoundAsString", kHead + R"({"device_id":"d1","bound":"true"})", only_id("d1")},
        ReplyCase{"BoundAsNumber", kHead + R"({"device_id":"d1","bound":1})", only_id("d1")},
        ReplyCase{"NameNotString", kHead + R"({"device_id":"d1","name":5,"bind_code":null})", only_id("d1")},
        ReplyCase{"InvalidUtf8BecomesReplacement", kHead + "{\"device_id\":\"d1\",\"name\":\"a\xFF\"}",
                  DeviceInfo{"d1", "a\xEF\xBF\xBD", "http://192.168.1.42:8080", false, 0, ""}}),
    [](const auto& info) { return info.param.name; });

TEST(DeviceFromReply, AddressCarriesTheProbedPort) {
  // The address is built from the probed host and port passed in; the reply has no say in it.
  EXPECT_EQ(device_from_reply(kHead + R"({"device_id":"d"})", Ipv4{{127, 0, 0, 9}}, 18080)->address,
            "http://127.0.0.9:18080");
}

TEST(DevicesToJson, KeepsDeclaredFieldOrder) {
  EXPECT_EQ(devices_to_json({}), "[]");
  // The quote in the name must come out escaped, while the Chinese characters stay as plain UTF-8.
  EXPECT_EQ(devices_to_json({DeviceInfo{"d1", "客厅\"", "http://10.0.0.3:8080", true, -7, "B"}}),
            R"([{"device_id":"d1","name":"客厅\"","address":"http://10.0.0.3:8080","bound":true,)"
            R"("owner_id":-7,"bind_code":"B"}])");
}

}  // namespace
}  // namespace pollux::lan
