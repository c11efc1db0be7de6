/*
 * Runs the calendar import from base64 text to a file on disk and the call that opens it. Each
 * test passes in its own temporary folder, an opener that records paths instead of starting a
 * program, and a string log. Together they fix the order of the steps: log the call, decode,
 * write, then open. A failure at one step stops the later ones, and what earlier steps did
 * remains.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>

#include "host/calendar/import_ics.hpp"
#include "temp_folder.hpp"

namespace {

using pollux::calendar::ImportIcsDeps;
using pollux::calendar::import_ics;

// Records each path before deciding the result, so a failed open still shows up in opened. An
// empty failure means success.
struct Opener {
  std::vector<std::string> opened;
  std::string failure;
  pollux::calendar::OpenPath fn() {
    return [this](const std::string& path) -> webhost::Result<void> {
      opened.push_back(path);
      if (!failure.empty()) return webhost::fail(failure);
      return {};
    };
  }
};

TEST(ImportIcs, WritesOpensAndLogs) {
  TempFolder temp;
  Opener opener;
  std::ostringstream log;
  auto path = import_ics("QkVHSU4=", "Team Sync", ImportIcsDeps{temp.path(), opener.fn(), log});
  ASSERT_TRUE(path.ok()) << path.error();
  auto expected = (temp.path() / "Team_Sync.ics").string();
  EXPECT_EQ(path.value(), expected);
  EXPECT_EQ(read_text(expected), "BEGIN");
  EXPECT_EQ(opener.opened, std::vector<std::string>{expected});
  // The log gives the name as it was passed in, before sanitizing, and the length of the base64
  // text: 8 characters for the 5 bytes of BEGIN.
  EXPECT_EQ(log.str(), "[import_ics] invoked filename=Team Sync b64_len=8\n"
                       "[import_ics] wrote " + expected + ", opening\u2026\n"
                       "[import_ics] open_path OK\n");
  struct stat info {};
  ASSERT_EQ(::stat(expected.c_str(), &info), 0);
  // The mask drops the file type bits; what is left must let the owner alone read and write.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(ImportIcs, EmptyDataWritesAnEmptyFileAndReplacesEarlierOnes) {
  TempFolder temp;
  // The empty name given below maps to this same file, so its old content must be truncated away.
  temp.write("quillmar-event.ics", "old content");
  Opener opener;
  std::ostringstream log;
  auto path = import_ics("", "", ImportIcsDeps{temp.path(), opener.fn(), log});
  ASSERT_TRUE(path.ok());
  EXPECT_EQ(read_text(path.value()), "");
  EXPECT_EQ(opener.opened.size(), 1u);
}

TEST(ImportIcs, BadBase64WritesNothing) {
  TempFolder temp;
  Opener opener;
  std::ostringstream log;
  // Without its padding "QQ" fails to decode, and decoding comes before the write, so the folder
  // stays empty and the log ends after its first line.
  auto path = import_ics("QQ", "x", ImportIcsDeps{temp.path(), opener.fn(), log});
  ASSERT_FALSE(path.ok());
  EXPECT_EQ(path.error(), "ICS base64 解码失败: Invalid input length: 2");
  EXPECT_TRUE(std::filesystem::is_empty(temp.path()));
  EXPECT_TRUE(opener.opened.empty());
  EXPECT_EQ(log.str(), "[import_ics] invoked filename=x b64_len=2\n");
}

TEST(ImportIcs, OpenFailureKeepsTheFile) {
  TempFolder temp;
  Opener opener;
  opener.failure = "no handler for text/calendar";
  std::ostringstream log;
  // "QQ==" decodes to the single byte 'A'.
  auto path = import_ics("QQ==", "a", ImportIcsDeps{temp.path(), opener.fn(), log});
  ASSERT_FALSE(path.ok());
  EXPECT_EQ(path.error(), "打开日历失败: no handler for text/calendar");
  // The file was complete before the open was tried, and it is left for the user to open by hand.
  EXPECT_EQ(read_text(temp.path() / "a.ics"), "A");
  EXPECT_NE(log.str().find("[import_ics] open_path FAILED: no handler for text/calendar\n"), std::string::npos);
}

TEST(ImportIcs, NeverWritesThroughAPlantedLink) {
  TempFolder temp;
  TempFolder elsewhere;
  auto victim = elsewhere.write("victim", "keep");
  // The link sits at the very path the import will write, and its target lies in another folder.
  std::filesystem::create_symlink(victim, temp.path() / "x.ics");
  Opener opener;
  std::ostringstream log;
  auto path = import_ics("QQ==", "x", ImportIcsDeps{temp.path(), opener.fn(), log});
  ASSERT_FALSE(path.ok());
  // Error 40 is ELOOP on Linux: opening stops at the link instead of following it to the target.
  EXPECT_EQ(path.error(), "写 ICS 失败: Too many levels of symbolic links (os error 40)");
  EXPECT_EQ(read_text(victim), "keep");
  EXPECT_TRUE(opener.opened.empty());
}

TEST(ImportIcs, NeverWritesIntoAFolder) {
  TempFolder temp;
  std::filesystem::create_directory(temp.path() / "d.ics");
  Opener opener;
  std::ostringstream log;
  auto path = import_ics("QQ==", "d", ImportIcsDeps{temp.path(), opener.fn(), log});
  ASSERT_FALSE(path.ok());
  // Error 21 is EISDIR on Linux; the folder's name already ends in .ics, just as the import will
  // name its file.
  EXPECT_EQ(path.error(), "写 ICS 失败: Is a directory (os error 21)");
}

}  // namespace
