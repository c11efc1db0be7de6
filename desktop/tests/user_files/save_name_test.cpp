#include <gtest/gtest.h>

#include "host/user_files/save_name.hpp"

namespace {

struct Case {
  const char* name;
  const char* cleaned;
  const char* file_name;
};
void PrintTo(const Case& c, std::ostream* os) { *os << '"' << c.name << '"'; }

class SaveName : public testing::TestWithParam<Case> {};

TEST_P(SaveName, CleansAndFallsBack) {
  EXPECT_EQ(pollux::user_files::sanitize_save_name(GetParam().name), GetParam().cleaned);
  EXPECT_EQ(pollux::user_files::save_file_name(GetParam().name), GetParam().file_name);
}

INSTANTIATE_TEST_SUITE_P(Table, SaveName,
                         testing::Values(Case{"a/b:c\\d.txt", "abcd.txt", "abcd.txt"},
                                         Case{"", "", "download.bin"},
                                         Case{"   ", "   ", "download.bin"},
                                         Case{"/:\\//", "", "download.bin"},
                                         Case{"\u3000\t\u00a0", "\u3000\t\u00a0", "download.bin"},
                                         Case{"  report.pdf  ", "  report.pdf  ", "  report.pdf  "},
                                         Case{"a\x01" "b", "a\x01" "b", "a\x01" "b"},
                                         Case{"..", "..", ".."},
                                         Case{"报告 (终稿).docx", "报告 (终稿).docx", "报告 (终稿).docx"}));

}  // namespace
