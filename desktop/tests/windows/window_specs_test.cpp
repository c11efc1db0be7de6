/*
 * Checks the functions that derive window labels, page addresses and window specs, and the rule
 * for which web addresses may be opened. Two tables of literal cases feed parameterised tests, and
 * plain tests cover the page address and the spec values. Each table row runs as a test of its
 * own, so a failing row does not hide the others.
 */
#include <gtest/gtest.h>

#include "host/windows/window_specs.hpp"

namespace {

using namespace pollux::windows;

struct LabelCase {
  const char* topic_id;
  const char* label;
};
// gtest finds this overload by argument-dependent lookup, so a failing row is reported by its id
// and not as raw bytes.
void PrintTo(const LabelCase& c, std::ostream* os) { *os << '"' << c.topic_id << '"'; }

class TopicLabel : public testing::TestWithParam<LabelCase> {};

TEST_P(TopicLabel, KeepsLettersAndDigits) { EXPECT_EQ(topic_label(GetParam().topic_id), GetParam().label); }

// Letters and numbers stay, non-ASCII ones included; separators, combining marks and emoji drop
// out. Different ids can share a label: "" and "-_ ./" both give the bare prefix "topic-".
INSTANTIATE_TEST_SUITE_P(Table, TopicLabel,
                         testing::Values(LabelCase{"abc-123_x", "topic-abc123x"}, LabelCase{"a-b", "topic-ab"},
                                         LabelCase{"", "topic-"}, LabelCase{"-_ ./", "topic-"},
                                         LabelCase{"话题42", "topic-话题42"},
                                         LabelCase{"\u0661\u0662", "topic-\u0661\u0662"},  // Arabic-Indic digits
                                         LabelCase{"\u2167\u00bd", "topic-\u2167\u00bd"},  // Nl, No
                                         LabelCase{"e\u0301", "topic-e"},                  // a combining mark goes
                                         LabelCase{"\U0001F600x", "topic-x"}));

TEST(TopicPage, UsesTheIdUnchanged) {
  EXPECT_EQ(topic_page("abc-123_x"), "index.html?topic=abc-123_x&popup=1");
  EXPECT_EQ(topic_page("a&b=c d"), "index.html?topic=a&b=c d&popup=1");
}

struct AddressCase {
  const char* url;
  bool allowed;
};
void PrintTo(const AddressCase& c, std::ostream* os) { *os << '"' << c.url << '"'; }

class WebAddress : public testing::TestWithParam<AddressCase> {};

TEST_P(WebAddress, PrefixRule) {
  auto checked = check_web_address(GetParam().url);
  EXPECT_EQ(checked.ok(), GetParam().allowed);
  // Every refused row must give the same text, whatever made it fail.
  if (!checked.ok()) {
    EXPECT_EQ(checked.error(), "只允许打开 http/https 链接");
  }
}

INSTANTIATE_TEST_SUITE_P(Table, WebAddress,
                         testing::Values(AddressCase{"http://a", true}, AddressCase{"https://", true},
                                         AddressCase{"HTTP://a", false}, AddressCase{" https://a", false},
                                         AddressCase{"mailto:a@b", false}, AddressCase{"file:///etc/passwd", false},
                                         AddressCase{"javascript:alert(1)", false}, AddressCase{"http:/a", false},
                                         AddressCase{"", false}));

TEST(WindowSpecs, SizesAndTitles) {
  auto topic = topic_window_spec("t-1");
  EXPECT_EQ(topic.label, "topic-t1");
  EXPECT_TRUE(topic.local);
  EXPECT_EQ(topic.title, "话题");
  EXPECT_EQ(std::tie(topic.width, topic.height, topic.min_width, topic.min_height), std::make_tuple(920, 680, 600, 460));
  EXPECT_TRUE(topic.init_scripts.empty());
  auto browser = browser_window_spec("https://a/", false);
  EXPECT_EQ(browser.label, "inapp-browser");
  EXPECT_EQ(browser.title, "浏览器");
  EXPECT_FALSE(browser.local);
  EXPECT_EQ(std::tie(browser.width, browser.height, browser.min_width, browser.min_height),
            std::make_tuple(1100, 800, 640, 480));
  // The second argument selects the viewer, which has its own label and title.
  auto viewer = browser_window_spec("https://a/", true);
  EXPECT_EQ(viewer.label, "inapp-viewer");
  EXPECT_EQ(viewer.title, "远程浏览器 (noVNC)");
}

}  // namespace
