/*
 * Runs read, write, mkdir and delete against the temporary tree and checks both the exact error
 * text and what is left on disk. Tables cover single paths, separate tests cover links,
 * permissions and the order of checks, and a random run mixes all four operations. The common rule
 * is that a path may wander through dots and links as long as it ends inside the canonical root.
 */
#include <gtest/gtest.h>

#include <random>

#include "fixture.hpp"
#include "host/local_files/local_files.hpp"

namespace local_files_test {
namespace {
using namespace pollux::local_files;

const std::string kNotRelative = "path 必须是相对目录";
const std::string kEscapes = "path escapes local root";
// The number in each of these texts is the Linux errno: 2 is ENOENT, 21 EISDIR and 22 EINVAL.
const std::string kNoSuchFile = "No such file or directory (os error 2)";
const std::string kIsFolder = "Is a directory (os error 21)";
const std::string kInvalid = "Invalid argument (os error 22)";

struct ReadCase {
  std::string path;
  std::string expected;  // the content, or the error text
  bool ok;
};

class LocalRead : public LocalTree, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(LocalRead, ResolvesBelowTheRootOnly) {
  const ReadCase& c = GetParam();
  auto read = local_read(root_text(), c.path);
  ASSERT_EQ(read.ok(), c.ok) << (read ? "read" : read.error());
  if (c.ok) {
    EXPECT_EQ(std::string(read->begin(), read->end()), c.expected);
  } else {
    EXPECT_EQ(read.error(), c.expected);
  }
}

// Backslashes count as separators, and a drive prefix is refused only when a separator follows:
// "C:x" is an ordinary name that happens to be missing. The empty path means the root, hence the
// folder error. The last path is given its length, 12 + 1 + 4 = 17, because a plain literal would
// end at the NUL and read sub/file.txt successfully.
INSTANTIATE_TEST_SUITE_P(
    Table, LocalRead,
    ::testing::Values(ReadCase{"sub/file.txt", "hello", true}, ReadCase{"sub\\file.txt", "hello", true},
                      ReadCase{"./sub/../sub//file.txt", "hello", true}, ReadCase{"link_in/file.txt", "hello", true},
                      ReadCase{"file_link_in", "hello", true}, ReadCase{"C:\\x", kNotRelative, false},
                      ReadCase{"C:/x", kNotRelative, false}, ReadCase{"/etc/passwd", kNotRelative, false},
                      ReadCase{"\\\\server\\share\\x", kNotRelative, false}, ReadCase{"../x", kEscapes, false},
                      ReadCase{"sub/../../rootx/f", kEscapes, false}, ReadCase{"link_out/secret.txt", kEscapes, false},
                      ReadCase{"file_link_out", kEscapes, false}, ReadCase{"missing.txt", kNoSuchFile, false},
                      ReadCase{"nodir/missing.txt", kNoSuchFile, false}, ReadCase{"C:x", kNoSuchFile, false},
                      ReadCase{"sub", kIsFolder, false}, ReadCase{"", kIsFolder, false},
                      ReadCase{std::string("sub/file.txt\0.png", 17), kInvalid, false}));

// Opening a FIFO for reading normally waits for a writer. None ever comes here, so a blocking open
// would hang the test instead of failing it.
TEST_F(LocalTree, OnlyRegularFilesAreReadAndAFifoAnswersAtOnce) {
  ASSERT_EQ(::mkfifo((root / "pipe").c_str(), 0600), 0);
  fs::create_symlink("pipe", root / "pipe_link");
  EXPECT_EQ(local_read(root_text(), "pipe").error(), kInvalid);
  EXPECT_EQ(local_read(root_text(), "pipe_link").error(), kInvalid);
}

// An absolute target is judged by where it leads: those ending under the root work for read, write
// and mkdir, while the one ending in `outside` is refused and its file stays as it was.
TEST_F(LocalTree, LinksWrittenAsAbsolutePathsMayLeadBackInside) {
  fs::create_directory_symlink(root / "sub", root / "abs_in");
  fs::create_symlink(root / "a.txt", root / "abs_file_in");
  fs::create_symlink(outside / "secret.txt", root / "abs_out");
  auto read = local_read(root_text(), "abs_in/file.txt");
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(std::string(read->begin(), read->end()), "hello");
  ASSERT_TRUE(local_read(root_text(), "abs_file_in"));
  ASSERT_TRUE(local_write(root_text(), "abs_in/new.txt", {'n'}));
  EXPECT_EQ(get(root / "sub" / "new.txt"), "n");
  ASSERT_TRUE(local_mkdir(root_text(), "abs_in/made"));
  EXPECT_TRUE(fs::is_directory(root / "sub" / "made"));
  EXPECT_EQ(local_read(root_text(), "abs_out").error(), kEscapes);
  EXPECT_EQ(local_write(root_text(), "abs_out", {'x'}).error(), kEscapes);
  EXPECT_EQ(get(outside / "secret.txt"), "secret");
}

TEST_F(LocalTree, DotDotIsResolvedAsTextAgainstTheCanonicalRoot) {
  // Step by step this goes to sub, root, base and then back into root/sub, so leaving the root on
  // the way is allowed when the end lies inside.
  auto read = local_read(root_text(), "sub/../../root/sub/file.txt");
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(std::string(read->begin(), read->end()), "hello");
  EXPECT_EQ(local_read(root_text(), "../rootx/f").error(), kEscapes);  // a sibling sharing the name's start
}

TEST_F(LocalTree, ABadRootIsReportedBeforeABadPath) {
  // Root and path are both bad here, so the error shows which one was checked first.
  EXPECT_EQ(local_read((base / "missing").string(), "../x").error(), kNoSuchFile);
  EXPECT_EQ(local_write((base / "missing").string(), "C:\\x", {}).error(), kNoSuchFile);
  // The length 5 keeps the NUL and "/sub" in the string; cut at the NUL, the root would be valid
  // and the read would succeed.
  EXPECT_EQ(local_read(root_text() + std::string("\0/sub", 5), "sub/file.txt").error(), kInvalid);
  EXPECT_EQ(local_read((root / "a.txt").string(), "x").error(), "Not a directory (os error 20)");
}

TEST_F(LocalTree, WriteReplacesTheWholeFile) {
  // The old content is ten bytes long, so a write without truncation would leave "new3456789".
  ASSERT_TRUE(local_write(root_text(), "a.txt", {'n', 'e', 'w'}));
  EXPECT_EQ(get(root / "a.txt"), "new");
  ASSERT_TRUE(local_write(root_text(), "sub\\empty.txt", {}));
  EXPECT_TRUE(fs::exists(root / "sub" / "empty.txt"));
  EXPECT_EQ(fs::file_size(root / "sub" / "empty.txt"), 0u);
  // Nothing but the files themselves is left in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(root / "sub"), fs::directory_iterator()), 2);
}

TEST_F(LocalTree, WriteKeepsTheFilesPermissions) {
  // Mode 0640 differs from the 0644 that a newly created file commonly gets, so a replacement that
  // forgot to carry the mode over would show.
  fs::permissions(root / "a.txt", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(local_write(root_text(), "a.txt", {'x'}));
  EXPECT_EQ(fs::status(root / "a.txt").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// Write never makes parent folders; the caller has to call mkdir first, and a failed write leaves
// no half-made path behind.
TEST_F(LocalTree, WriteNeedsTheParentFolderAndCreatesNothingWithoutIt) {
  EXPECT_EQ(local_write(root_text(), "new/a.txt", {'x'}).error(), kNoSuchFile);
  EXPECT_FALSE(fs::exists(root / "new"));
  ASSERT_TRUE(local_mkdir(root_text(), "new"));
  ASSERT_TRUE(local_write(root_text(), "new/a.txt", {'x'}));
  EXPECT_EQ(get(root / "new" / "a.txt"), "x");
}

TEST_F(LocalTree, WriteThroughALinkInsideReachesItsFile) {
  ASSERT_TRUE(local_write(root_text(), "file_link_in", {'h', 'i'}));
  EXPECT_EQ(get(root / "sub" / "file.txt"), "hi");
  // Replacing the file under the link's own name would give the right text but destroy the link,
  // so both are checked.
  EXPECT_TRUE(fs::is_symlink(root / "file_link_in"));
}

// With no file to reach, the link itself is replaced: the content lands at `dangling_in`, and the
// link's target is not created.
TEST_F(LocalTree, WriteReplacesADanglingLinkInsideByTheFile) {
  fs::create_symlink("sub/none.txt", root / "dangling_in");
  ASSERT_TRUE(local_write(root_text(), "dangling_in", {'d'}));
  EXPECT_FALSE(fs::is_symlink(root / "dangling_in"));
  EXPECT_EQ(get(root / "dangling_in"), "d");
  EXPECT_FALSE(fs::exists(root / "sub" / "none.txt"));
}

struct EscapeCase {
  const char* path;
};

class LocalWriteEscape : public LocalTree, public ::testing::WithParamInterface<EscapeCase> {};

TEST_P(LocalWriteEscape, NeverTouchesAnythingOutside) {
  // One tree serves all three calls, since a refusal must change nothing. Delete is refused too,
  // even for file_link_out, where only the link would have to go.
  EXPECT_EQ(local_write(root_text(), GetParam().path, {'x'}).error(), kEscapes);
  EXPECT_EQ(local_mkdir(root_text(), GetParam().path).error(), kEscapes);
  EXPECT_EQ(local_delete(root_text(), GetParam().path).error(), kEscapes);
  EXPECT_EQ(get(outside / "secret.txt"), "secret");
  // This would appear if a write followed dangling_out, and "x" below if one went through link_out
  // or "../outside".
  EXPECT_FALSE(fs::exists(outside / "new.txt"));
  EXPECT_FALSE(fs::exists(outside / "x"));
}

INSTANTIATE_TEST_SUITE_P(Table, LocalWriteEscape,
                         ::testing::Values(EscapeCase{"link_out/x"}, EscapeCase{"file_link_out"},
                                           EscapeCase{"dangling_out"}, EscapeCase{"../outside/x"},
                                           EscapeCase{"sub/../../outside/secret.txt"}));

TEST_F(LocalTree, MkdirAddsOneLevelAtATime) {
  EXPECT_EQ(local_mkdir(root_text(), "a/b").error(), kNoSuchFile);
  ASSERT_TRUE(local_mkdir(root_text(), "a"));
  ASSERT_TRUE(local_mkdir(root_text(), "a/b"));
  // Making a folder that already exists succeeds, but a regular file of that name is an error, as
  // the last check shows.
  ASSERT_TRUE(local_mkdir(root_text(), "a"));
  ASSERT_TRUE(local_mkdir(root_text(), "link_in/made"));
  EXPECT_TRUE(fs::is_directory(root / "sub" / "made"));
  EXPECT_EQ(local_mkdir(root_text(), "a.txt").error(), "File exists (os error 17)");
}

class LocalDeleteRoot : public LocalTree, public ::testing::WithParamInterface<std::string> {};

TEST_P(LocalDeleteRoot, NeverRemovesTheRoot) {
  EXPECT_EQ(local_delete(root_text(), GetParam()).error(), "不能删除本地根目录");
  EXPECT_TRUE(fs::exists(root / "sub" / "file.txt"));
}

// Blank text, including the ideographic space U+3000, counts as the root, and so does any path
// that folds back to it with either separator.
INSTANTIATE_TEST_SUITE_P(Table, LocalDeleteRoot,
                         ::testing::Values("", "  ", ".", "./", "sub/..", ".\\", "\u3000", "sub\\..\\."));

// Blank text is refused without touching the disk. "./" has to be resolved first, so a missing
// root is reported instead.
TEST_F(LocalTree, DeleteRootRefusalComesBeforeTheRootIsLookedAt) {
  EXPECT_EQ(local_delete((base / "missing").string(), " ").error(), "不能删除本地根目录");
  EXPECT_EQ(local_delete((base / "missing").string(), "./").error(), kNoSuchFile);
}

TEST_F(LocalTree, DeleteRemovesFilesTreesAndLinksAsLinks) {
  // From root/sub this leads to the real `outside`, so deleting `sub` has to unlink it rather than
  // descend into it.
  fs::create_directory_symlink("../../outside", root / "sub" / "out");
  ASSERT_TRUE(local_delete(root_text(), "link_in"));
  // symlink_status looks at the link itself, where a plain exists would follow it to its target.
  EXPECT_FALSE(fs::exists(fs::symlink_status(root / "link_in")));
  EXPECT_TRUE(fs::exists(root / "sub" / "file.txt"));
  ASSERT_TRUE(local_delete(root_text(), "a.txt"));
  EXPECT_FALSE(fs::exists(root / "a.txt"));
  // Deleting something that is already gone counts as success.
  ASSERT_TRUE(local_delete(root_text(), "missing.txt"));
  ASSERT_TRUE(local_delete(root_text(), "sub"));
  EXPECT_FALSE(fs::exists(root / "sub"));
  EXPECT_EQ(get(outside / "secret.txt"), "secret");
}

TEST_F(LocalTree, DeepTreesAreScannedAndDeletedWithoutRunningOutOfDescriptors) {
  int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  // Each level is made relative to the open parent, since 3000 levels of "d/" come to 6000 bytes,
  // more than the 4096 Linux accepts in one path. The next folder is opened before its parent is
  // closed, so the loop holds at most two descriptors.
  for (int level = 0; level < 3000; ++level) {
    ASSERT_EQ(::mkdirat(fd, "d", 0755), 0);
    const int next = ::openat(fd, "d", O_RDONLY | O_DIRECTORY);
    ::close(fd);
    fd = next;
  }
  ::close(fd);
  auto scanned = local_scan(root_text());
  ASSERT_TRUE(scanned) << scanned.error();
  // The 8 are the fixture's own entries: a.txt, five links, sub and sub/file.txt.
  EXPECT_EQ(scanned->size(), 3000u + 8u);
  ASSERT_TRUE(local_delete(root_text(), "d"));
  EXPECT_FALSE(fs::exists(root / "d"));
}

// Random paths made of the tricky pieces never read, write or remove anything outside.
TEST_F(LocalTree, NoPathReachesOutsideTheRoot) {
  const char* pieces[] = {"..", ".", "sub", "link_in", "link_out", "file_link_out", "dangling_out", "x", "C:", ""};
  const char* separators[] = {"/", "\\"};
  // The fixed seed gives the same paths on every run, so a failure can be repeated.
  std::mt19937 random(20261217);
  // All rounds share one tree, so later paths also meet the files and folders that earlier rounds
  // made or removed.
  for (int round = 0; round < 3000; ++round) {
    std::string path;
    const int length = 1 + static_cast<int>(random() % 5);
    for (int i = 0; i < length; ++i) {
      if (i) path += separators[random() % 2];
      path += pieces[random() % std::size(pieces)];
    }
    // The results are ignored because success and refusal are both fine; only the state outside,
    // checked after every round, counts.
    switch (random() % 4) {
      case 0: local_read(root_text(), path); break;
      case 1: local_write(root_text(), path, {'!'}); break;
      case 2: local_mkdir(root_text(), path); break;
      default: local_delete(root_text(), path); break;
    }
    ASSERT_EQ(get(outside / "secret.txt"), "secret") << path;
    // secret.txt must stay the only entry, which also catches newly created files.
    ASSERT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), 1) << path;
    ASSERT_EQ(get(base / "rootx" / "f"), "beside") << path;
    ASSERT_TRUE(fs::is_directory(root)) << path;
  }
}

}  // namespace
}  // namespace local_files_test
