/*
 * Checks how a calendar event's title becomes a file name. The first test covers the replacement
 * of single characters; the table covers the whole name, with its fallback and its .ics ending.
 */
#include <gtest/gtest.h>

#include "host/calendar/ics_file_name.hpp"

namespace {

using pollux::calendar::ics_file_name;
using pollux::calendar::sanitize_file_stem;

TEST(IcsFileName, SanitizesPerCharacter) {
  EXPECT_EQ(sanitize_file_stem("Team Sync"), "Team_Sync");
  // The literal is split because a hex escape would otherwise take the following b as another
  // digit.
  EXPECT_EQ(sanitize_file_stem("a\xF0\x9F\x98\x80" "b"), "a_b");       // one emoji, one '_'
  EXPECT_EQ(sanitize_file_stem("会议-2026.ics"), "会议-2026.ics");
  EXPECT_EQ(sanitize_file_stem("日本語かなｶ／x_y"), "日本語____x_y");  // kana and full-width forms go
  EXPECT_EQ(sanitize_file_stem("a/b\\c:d"), "a_b_c_d");
  // A byte that is not valid UTF-8 also becomes one '_'.
  EXPECT_EQ(sanitize_file_stem("\xff" "a"), "_a");
}

struct Case {
  const char* filename;
  const char* file_name;
};
// GoogleTest finds this by argument lookup and shows the input in place of the struct's raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << '"' << c.filename << '"'; }

class IcsName : public testing::TestWithParam<Case> {};

TEST_P(IcsName, Table) { EXPECT_EQ(ics_file_name(GetParam().filename), GetParam().file_name); }

// Empty, "." and ".." fall back to the default name, while "..." is kept and gains an ending. The
// ending is matched by case, so "Team Sync.ICS" gets a second one. Slashes turn into '_', which
// leaves "../../x.ics" as a single name inside the folder.
INSTANTIATE_TEST_SUITE_P(Table, IcsName,
                         testing::Values(Case{"", "quillmar-event.ics"}, Case{".", "quillmar-event.ics"},
                                         Case{"..", "quillmar-event.ics"}, Case{"会议.ics", "会议.ics"},
                                         Case{"Team Sync.ICS", "Team_Sync.ICS.ics"}, Case{"...", "....ics"},
                                         Case{".ics", ".ics"}, Case{"../../x.ics", ".._.._x.ics"},
                                         Case{"ics", "ics.ics"}, Case{"周会", "周会.ics"},
                                         Case{"/", "_.ics"}));

}  // namespace
