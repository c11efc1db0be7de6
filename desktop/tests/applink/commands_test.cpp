/*
 * Drives the AppLink request, query and completion calls directly against a Broker fixture,
 * without a web view or real waiting. A request sends the main window an event and leaves its
 * answer empty; the tests read the correlation id back from that event and pass it to completion
 * or query. They end a wait by hand with waiter->end(0) and move broker.time.now to cross the 30 s
 * wait and the 120 s life. Tables cover the checks made on window labels, request fields and
 * senders, and the remaining tests follow a request through completion, late collection, expiry
 * and refusal.
 */
#include <gtest/gtest.h>

#include "bridge/applink/request_event.hpp"
#include "bridge/applink/sender.hpp"
#include "test_support.hpp"

namespace applink_test {
namespace {

struct LabelCase {
  const char* label;
  const char* expected;  // the app id, or the refusal
  bool ok;
};

class AppLinkLabel : public ::testing::TestWithParam<LabelCase> {};

TEST_P(AppLinkLabel, TakesTheAppIdFromAnAppWindowLabel) {
  const LabelCase& c = GetParam();
  auto id = app_window_id_from_label(c.label);
  // Fatal on a mismatch, because the next line reads either the value or the error according to
  // c.ok.
  ASSERT_EQ(id.ok(), c.ok);
  EXPECT_EQ(c.ok ? *id : id.error(), c.expected);
}

// Two refusals are told apart. A label without the full app-webview- prefix, such as
// app-webviewXnotes, is not an app window at all; one with the prefix but an empty or ill-formed
// rest is an illegal label. The accepted notes_2-x shows that digits, underscore and hyphen may
// appear in an id, while a dot or a non-ASCII letter may not.
INSTANTIATE_TEST_SUITE_P(
    Table, AppLinkLabel,
    ::testing::Values(LabelCase{"app-webview-notes_2-x", "notes_2-x", true},
                      LabelCase{"app-webview-", "独立应用窗口 label 非法", false},
                      LabelCase{"app-webview-a.b", "独立应用窗口 label 非法", false},
                      LabelCase{"app-webview-笔记", "独立应用窗口 label 非法", false},
                      LabelCase{"main", "AppLink 请求只能来自独立应用窗口", false},
                      LabelCase{"topic-42", "AppLink 请求只能来自独立应用窗口", false},
                      LabelCase{"app-webviewXnotes", "AppLink 请求只能来自独立应用窗口", false}));

TEST(AppLinkOrigin, NormalisesHttpOrigins) {
  EXPECT_EQ(web_origin_of("HTTPS://Apps.Example:443/x?y#z"), "https://apps.example");
  EXPECT_EQ(web_origin_of("http://10.0.0.2:8080/app/"), "http://10.0.0.2:8080");
  EXPECT_EQ(web_origin_of("http://user@h.example"), "http://h.example");
  EXPECT_EQ(web_origin_of("http://[::1]/"), "http://[::1]");
  EXPECT_EQ(web_origin_of("pollux://localhost"), std::nullopt);
  EXPECT_EQ(web_origin_of("https://"), std::nullopt);
  EXPECT_EQ(web_origin_of(""), std::nullopt);
}

struct ValidateCase {
  const char* name;
  std::string request_id;
  std::string action;
  std::size_t payload_bytes;  // size of the compact payload text
  const char* expected_message;  // nullptr: accepted
};

class AppLinkValidate : public ::testing::TestWithParam<ValidateCase> {};

// A JSON string whose compact text is exactly `bytes` long.
nlohmann::json payload_of(std::size_t bytes) { return std::string(bytes - 2, 'x'); }

TEST_P(AppLinkValidate, ChecksBlanksThenSizes) {
  const ValidateCase& c = GetParam();
  auto payload = payload_of(c.payload_bytes);
  // Checks the helper itself: the two quotes count towards the size, so 2 bytes is the empty
  // string and 262144 bytes holds 262142 letters.
  ASSERT_EQ(payload.dump().size(), c.payload_bytes);
  auto valid = validate_app_link_request(c.request_id, c.action, payload);
  if (!c.expected_message) {
    EXPECT_TRUE(valid) << valid.error().message;
    return;
  }
  ASSERT_FALSE(valid);
  EXPECT_EQ(valid.error().message, c.expected_message);
}

const std::string kBlankMessage = "AppLink request_id 和 action 不能为空";
const std::string kTooLarge = "AppLink 请求字段超过大小限制";

// The first row sits on all three limits at once: 128 bytes of id, 32 of action and 262144 of
// payload are accepted, and one more of any is refused. A blank action wins over a 200-byte id, so
// blanks are checked first. U+3000 counts as blank, so the check goes beyond ASCII spaces. In
// untrimmedBytesCount the id is 1 + 127 + 1 = 129 bytes; measured after trimming it would be 127
// and pass.
INSTANTIATE_TEST_SUITE_P(
    Table, AppLinkValidate,
    ::testing::Values(
        ValidateCase{"limits", std::string(128, 'r'), std::string(32, 'a'), 262144, nullptr},
        ValidateCase{"longId", std::string(129, 'r'), "a", 2, "AppLink 请求字段超过大小限制"},
        ValidateCase{"longAction", "r", std::string(33, 'a'), 2, "AppLink 请求字段超过大小限制"},
        ValidateCase{"largePayload", "r", "a", 262145, "AppLink 请求字段超过大小限制"},
        ValidateCase{"blankBeforeSize", std::string(200, 'r'), " \t", 2, "AppLink request_id 和 action 不能为空"},
        ValidateCase{"ideographicSpace", "\u3000", "a", 2, "AppLink request_id 和 action 不能为空"},
        ValidateCase{"emptyId", "", "a", 2, "AppLink request_id 和 action 不能为空"},
        ValidateCase{"untrimmedBytesCount", " " + std::string(127, 'r') + " ", "a", 2, "AppLink 请求字段超过大小限制"}),
    [](const auto& info) { return std::string(info.param.name); });

// The byte 0xff is not valid UTF-8, and nlohmann's dump throws on such text by default. The
// validator has to turn that into an error value instead of letting the exception out.
TEST(AppLinkValidate, APayloadThatCannotBeWrittenIsInvalid) {
  auto valid = validate_app_link_request("r", "a", nlohmann::json{{"text", std::string("\xff")}});
  ASSERT_FALSE(valid);
  EXPECT_EQ(valid.error().code, "APP_LINK_INVALID_REQUEST");
  EXPECT_EQ(valid.error().message, "AppLink payload 无法序列化");
}

// Follows one request to its answer. The event carries the broker's correlation id as request_id,
// not the page's own page-1. Payload members come out sorted, a before z, while the envelope keeps
// its fixed order, so the whole text can be compared.
TEST(AppLinkRequest, TellsMainWithTheCorrelationIdAndAnswersItsOkValue) {
  Broker broker;
  std::optional<AppLinkReply> answer;
  broker.request(broker.app("notes"), "page-1", &answer, {{"z", 1}, {"a", {{"y", 2}, {"b", 3}}}});
  ASSERT_EQ(broker.main.events.size(), 1u);
  EXPECT_EQ(broker.main.events[0].first, "app-link://request");
  const std::string id = broker.main.last_correlation_id();
  EXPECT_EQ(broker.main.events[0].second,
            R"({"request_id":")" + id + R"(","app_id":"notes","action":"links.list","payload":{"a":{"b":3,"y":2},"z":1}})");
  // Nine characters of app-link- and sixteen hex digits.
  EXPECT_EQ(id.size(), 25u);
  EXPECT_FALSE(answer) << "the request must wait, not answer";

  auto done = complete_app_link_request({"main", "pollux://localhost"}, broker.state, id, {true, {{"ok", true}}});
  ASSERT_TRUE(done);
  EXPECT_TRUE(done->is_null());
  // Ends the first recorded wait; the answer is read after this.
  broker.waiter->end(0);
  ASSERT_TRUE(answer && *answer);
  EXPECT_EQ((*answer)->dump(), R"({"ok":true})");
  // Delivering the answer also removes the entry, which frees its place under the limits.
  EXPECT_TRUE(broker.state.pending->lock()->empty());
}

// The main window's Err value passes through as it is, with its numeric code and extra members,
// and is not wrapped in the broker's own error form with type and status.
TEST(AppLinkRequest, RejectsWithTheMainWindowsErrValueExactly) {
  Broker broker;
  std::optional<AppLinkReply> answer;
  broker.request(broker.app("notes"), "page-1", &answer);
  const nlohmann::json err = {{"message", "设备离线"}, {"code", 7}, {"detail", {1, 2}}};
  ASSERT_TRUE(complete_app_link_request({"main", ""}, broker.state, broker.main.last_correlation_id(), {false, err}));
  broker.waiter->end(0);
  ASSERT_TRUE(answer && !*answer);
  EXPECT_EQ(answer->error(), err);
}

// When the wait runs out, the page gets a pending error with the correlation id it needs to ask
// again. Query repeats that error until the main window completes the request, then hands the
// value over and removes the entry, so a second query finds nothing.
TEST(AppLinkRequest, ALateCompletionIsCollectedOnceByQuery) {
  Broker broker;
  const auto caller = broker.app("notes");
  std::optional<AppLinkReply> answer;
  broker.request(caller, "page-1", &answer);
  const std::string id = broker.main.last_correlation_id();
  // 30 s is well inside the 120 s life, so the entry can still take a result.
  broker.time.now += 30s;
  broker.waiter->end(0);  // the 30 s wait ran out
  ASSERT_TRUE(answer && !*answer);
  EXPECT_EQ(answer->error().at("code"), "APP_LINK_PENDING");
  EXPECT_EQ(answer->error().at("correlation_id"), id);

  auto still = query_app_link_request(caller, broker.state, id);
  EXPECT_EQ(still.error().at("code"), "APP_LINK_PENDING");

  ASSERT_TRUE(complete_app_link_request({"main", ""}, broker.state, id, {true, "late"}));
  auto first = query_app_link_request(caller, broker.state, id);
  ASSERT_TRUE(first);
  EXPECT_EQ(*first, "late");
  auto second = query_app_link_request(caller, broker.state, id);
  EXPECT_EQ(message_of(second), "AppLink pending 请求不存在或不属于当前应用");
}

// At 120 s the request turns into an expired record, which query reports with status 410 as often
// as it is asked. A completion no longer finds the request. After another 120 s, at 240 s in all,
// the record is gone too and the answer becomes the plain not-found one.
TEST(AppLinkRequest, AnswersExpiredAfterItsLifeAndThenNothing) {
  Broker broker;
  const auto caller = broker.app("notes");
  std::optional<AppLinkReply> answer;
  broker.request(caller, "page-1", &answer);
  const std::string id = broker.main.last_correlation_id();
  broker.time.now += 120s;
  auto expired = query_app_link_request(caller, broker.state, id);
  EXPECT_EQ(error_text(expired),
            R"({"code":"APP_LINK_EXPIRED","correlation_id":")" + id +
                R"(","message":"AppLink 请求已过期","status":410,"type":"app_link_broker_expired"})");
  EXPECT_EQ(query_app_link_request(caller, broker.state, id).error(), expired.error());  // kept
  auto late = complete_app_link_request({"main", ""}, broker.state, id, {true, 1});
  EXPECT_EQ(message_of(late), "AppLink pending 请求不存在或已完成");
  broker.time.now += 120s;
  EXPECT_EQ(message_of(query_app_link_request(caller, broker.state, id)), "AppLink pending 请求不存在或不属于当前应用");
}

// Another app gets the same not-found message whether the request is pending or expired, so the
// answer does not reveal that the id exists.
TEST(AppLinkRequest, AnotherAppsIdIsNotFoundPendingOrExpired) {
  Broker broker;
  std::optional<AppLinkReply> answer;
  broker.request(broker.app("notes"), "page-1", &answer);
  const std::string id = broker.main.last_correlation_id();
  const auto other = broker.app("mail");
  EXPECT_EQ(message_of(query_app_link_request(other, broker.state, id)), "AppLink pending 请求不存在或不属于当前应用");
  broker.time.now += 120s;
  EXPECT_EQ(message_of(query_app_link_request(other, broker.state, id)), "AppLink pending 请求不存在或不属于当前应用");
}

// The form check wants the app-link- prefix and at most 64 bytes: 9 + 55 = 64 passes and 9 + 56 =
// 65 is refused. It does not ask for digits, so the bare prefix passes as well and then fails as
// an unknown request.
TEST(AppLinkQuery, ChecksTheCorrelationIdForm) {
  Broker broker;
  const auto caller = broker.app("notes");
  EXPECT_EQ(message_of(query_app_link_request(caller, broker.state, "app-link-")),
            "AppLink pending 请求不存在或不属于当前应用");
  for (const std::string bad : {std::string("app-link"), "app-link-" + std::string(56, '0'), std::string("xpp-link-1")}) {
    auto refused = query_app_link_request(caller, broker.state, bad);
    EXPECT_EQ(refused.error().at("code"), "APP_LINK_INVALID_REQUEST") << bad;
    EXPECT_EQ(message_of(refused), "AppLink correlation_id 非法") << bad;
  }
  EXPECT_EQ(message_of(query_app_link_request(caller, broker.state, "app-link-" + std::string(55, '0'))),
            "AppLink pending 请求不存在或不属于当前应用");
}

TEST(AppLinkComplete, RefusesUnknownDuplicateAndForeignCompletions) {
  Broker broker;
  std::optional<AppLinkReply> answer;
  broker.request(broker.app("notes"), "page-1", &answer);
  const std::string id = broker.main.last_correlation_id();

  // Completion goes by the correlation id; the id the page chose is unknown here.
  auto by_page_id = complete_app_link_request({"main", ""}, broker.state, "page-1", {true, 1});
  EXPECT_EQ(error_text(by_page_id), R"({"code":"APP_LINK_REQUEST_NOT_FOUND","message":"AppLink pending 请求不存在或已完成",)"
                                    R"("status":400,"type":"app_link_broker_error"})");
  auto from_topic = complete_app_link_request({"topic-1", ""}, broker.state, id, {true, 1});
  EXPECT_EQ(from_topic.error().at("code"), "APP_LINK_FORBIDDEN");
  EXPECT_EQ(message_of(from_topic), "只有主窗口可以完成 AppLink 请求");

  // This succeeds although the topic window was refused just before, so a refusal does not use up
  // the request. The entry stays until its wait ends, which is why the next attempt is told it is
  // a duplicate and not that the request is missing.
  ASSERT_TRUE(complete_app_link_request({"main", ""}, broker.state, id, {true, "first"}));
  auto twice = complete_app_link_request({"main", ""}, broker.state, id, {true, "second"});
  EXPECT_EQ(twice.error().at("code"), "APP_LINK_DUPLICATE_COMPLETION");
  EXPECT_EQ(message_of(twice), "AppLink pending 请求已完成");
  broker.waiter->end(0);
  EXPECT_EQ(answer->value(), "first");
}

// If the main window cannot be told, the request is undone completely: the error is delivered at
// once, no wait starts and the pending entry is removed. Left behind, the entry would make the
// second request with page-1 a duplicate.
TEST(AppLinkRequest, FailsAtOnceWhenThereIsNoMainWindow) {
  Broker broker;
  broker.main.present = false;
  const auto caller = broker.app("notes");
  std::optional<AppLinkReply> answer;
  broker.request(caller, "page-1", &answer);
  ASSERT_TRUE(answer && !*answer);
  EXPECT_EQ(error_text(*answer), R"({"code":"APP_LINK_BROKER_FAILED","message":"无法通知 AppLink 宿主: no window labelled main",)"
                                 R"("status":400,"type":"app_link_broker_error"})");
  EXPECT_TRUE(broker.waiter->waits.empty());
  EXPECT_TRUE(broker.state.pending->lock()->empty());

  broker.main.present = true;
  std::optional<AppLinkReply> again;
  broker.request(caller, "page-1", &again);  // the request id is free again
  EXPECT_FALSE(again);
  EXPECT_EQ(broker.waiter->waits.size(), 1u);
}

struct SenderCase {
  const char* name;
  std::string label;
  std::string origin;
  const char* expected_message;
};

class AppLinkSender : public ::testing::TestWithParam<SenderCase> {};

// Both request and query must refuse the sender, with the same message. The query asks for an id
// that was not issued, and still gets the sender's refusal, so the sender is checked before the
// lookup.
TEST_P(AppLinkSender, OnlyTheAppsOwnPageInItsWindowMaySend) {
  const SenderCase& c = GetParam();
  Broker broker;
  broker.app("notes");  // binds app-webview-notes to https://notes.apps.example
  std::optional<AppLinkReply> answer;
  broker.request({c.label, c.origin}, "page-1", &answer);
  ASSERT_TRUE(answer && !*answer);
  EXPECT_EQ(answer->error().at("code"), "APP_LINK_FORBIDDEN");
  EXPECT_EQ(message_of(*answer), c.expected_message);
  EXPECT_EQ(message_of(query_app_link_request({c.label, c.origin}, broker.state, "app-link-0000000000000001")),
            c.expected_message);
  EXPECT_TRUE(broker.main.events.empty());
}

// The scheme is part of the comparison, so http does not match a window bound to https. The last
// two rows use the origin bound to notes and still fail on the label, which is read before any
// binding is considered.
INSTANTIATE_TEST_SUITE_P(
    Table, AppLinkSender,
    ::testing::Values(
        SenderCase{"otherOrigin", "app-webview-notes", "https://evil.example", "AppLink 请求只能来自独立应用窗口"},
        SenderCase{"otherScheme", "app-webview-notes", "http://notes.apps.example", "AppLink 请求只能来自独立应用窗口"},
        SenderCase{"unboundWindow", "app-webview-mail", "https://mail.apps.example", "AppLink 请求只能来自独立应用窗口"},
        SenderCase{"mainWindow", "main", "pollux://localhost", "AppLink 请求只能来自独立应用窗口"},
        SenderCase{"bareprefix", "app-webview-", "https://notes.apps.example", "独立应用窗口 label 非法"},
        SenderCase{"dotInLabel", "app-webview-no.tes", "https://notes.apps.example", "独立应用窗口 label 非法"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AppLinkRequest, ValidationAndLimitFailuresAnswerAtOnce) {
  Broker broker;
  const auto caller = broker.app("notes");
  // Sized up front because the broker fills the answers through pointers to these elements;
  // growing the vector later would leave those pointers dangling.
  std::vector<std::optional<AppLinkReply>> answers(17);
  for (int i = 0; i < 17; ++i) broker.request(caller, "page-" + std::to_string(i), &answers[i]);
  for (int i = 0; i < 16; ++i) EXPECT_FALSE(answers[i]) << i;
  ASSERT_TRUE(answers[16]);
  EXPECT_EQ(message_of(*answers[16]), "当前应用 AppLink pending 请求已达上限");
  // The seventeenth request was refused before the main window heard of it.
  EXPECT_EQ(broker.main.events.size(), 16u);

  std::optional<AppLinkReply> blank;
  // The app is already at its limit of 16, yet the blank action is what gets reported, so the
  // fields are checked before the limits.
  broker.request(caller, "page-x", &blank, nlohmann::json::object(), " ");
  ASSERT_TRUE(blank);
  EXPECT_EQ(blank->error().at("code"), "APP_LINK_INVALID_REQUEST");
}

}  // namespace
}  // namespace applink_test
