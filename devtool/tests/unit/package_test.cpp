// Package layout: header fields, PAX only where ustar cannot hold a name, fixed
// gzip header, and reading app.json back.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "pkg/build.hpp"
#include "pkg/tar_gz.hpp"

namespace qm::pkg {
namespace {

// Inflates a whole gzip stream 64 KiB at a time. The loop runs while zlib reports Z_OK, so cut or
// damaged input leaves it with another code and fails the check for Z_STREAM_END.
std::string gunzip(const std::string& gz) {
  z_stream z{};
  inflateInit2(&z, 15 + 16);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gz.data()));
  z.avail_in = static_cast<uInt>(gz.size());
  std::string out;
  char buf[65536];
  int rc = Z_OK;
  while (rc == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(buf);
    z.avail_out = sizeof buf;
    rc = inflate(&z, Z_NO_FLUSH);
    out.append(buf, sizeof buf - z.avail_out);
  }
  inflateEnd(&z);
  EXPECT_EQ(rc, Z_STREAM_END);
  return out;
}

// Tar fields have a fixed width, so the text ends at the first NUL or, in a full field, at its
// width.
std::string field(const std::string& block, size_t offset, size_t width) {
  std::string s = block.substr(offset, width);
  return s.substr(0, s.find('\0'));
}

TEST(TarHeader, UstarFieldsForAPlainName) {
  // Numbers are stored as octal digits: 1767323045 becomes 15125632645. The mode keeps 755 and
  // loses the file type bits of 0100755.
  const std::string h = tarHeader({"dir/server", 0100755, 1767323045, 3});
  ASSERT_EQ(h.size(), 512u);
  EXPECT_EQ(field(h, 0, 100), "dir/server");
  EXPECT_EQ(field(h, 100, 8), "0000755");
  EXPECT_EQ(field(h, 108, 8), "0000000");
  EXPECT_EQ(field(h, 116, 8), "0000000");
  EXPECT_EQ(field(h, 124, 12), "00000000003");
  EXPECT_EQ(field(h, 136, 12), "15125632645");
  EXPECT_EQ(h[156], '0');
  // The literal is split because \0 followed by 00 would be read as one octal escape, and the
  // length 8 keeps the embedded NUL.
  EXPECT_EQ(h.substr(257, 8), std::string("ustar\0" "00", 8));
  EXPECT_EQ(field(h, 265, 32), "");
  EXPECT_EQ(field(h, 297, 32), "");
  unsigned sum = 0;
  // The checksum is the sum of all 512 bytes with its own eight counted as spaces, since its value
  // is not known while summing.
  for (size_t i = 0; i < 512; ++i) sum += (i >= 148 && i < 156) ? ' ' : static_cast<unsigned char>(h[i]);
  EXPECT_EQ(std::stoul(field(h, 148, 8), nullptr, 8), sum);
  EXPECT_EQ(h[155], ' ');
}

TEST(TarHeader, LongNamesSplitIntoPrefixOrGoToPax) {
  const std::string dir(120, 'd');
  // The name is 120 + 1 + 90 = 211 bytes: too long for the 100-byte name field, but cut at the
  // slash it fits prefix and name.
  const std::string splittable = dir + "/" + std::string(90, 'f');
  const std::string h = tarHeader({splittable, 0644, 0, 0});
  ASSERT_EQ(h.size(), 512u);
  EXPECT_EQ(field(h, 345, 155), dir);
  EXPECT_EQ(field(h, 0, 100), std::string(90, 'f'));

  // None of these fit ustar: 101 bytes with no slash to cut at, a short name that is not ASCII,
  // and a last part longer than 100 bytes.
  for (const std::string& name : std::vector<std::string>{std::string(101, 'x'), std::string("中文.txt"), dir + "/" + std::string(101, 'f')}) {
    const std::string pax = tarHeader({name, 0644, 0, 0});
    // Three blocks: the extended header of type x, its record, and the ordinary file header.
    ASSERT_EQ(pax.size(), 3 * 512u) << name;
    EXPECT_EQ(pax[156], 'x');
    // The record's length counts its own digits. For 101 letters, the 7 bytes of space, path= and
    // line feed make 108, and three digits bring it to 111.
    const std::string record = std::to_string(name.size() + 7 + std::to_string(name.size() + 10).size()) + " path=" + name + "\n";
    EXPECT_EQ(pax.substr(512, record.size()), record);
    EXPECT_EQ(pax[1024 + 156], '0');
  }
}

// An archive of in-memory files, collected whole.
std::string pack(const std::vector<std::pair<std::string, std::string>>& files, int64_t mtime = 0) {
  std::string out;
  TarGzWriter w([&out](std::string_view bytes) -> Result<void> {
    out += bytes;
    return {};
  });
  for (const auto& [name, data] : files) EXPECT_TRUE(w.add({name, 0644, mtime}, data).ok());
  EXPECT_TRUE(w.finish().ok());
  return out;
}

TEST(TarGz, DeterministicGzipHeaderAndEndBlocks) {
  auto make = [] { return pack({{"app.json", "{}"}}, 5); };
  const std::string a = make();
  EXPECT_EQ(a, make());
  ASSERT_GE(a.size(), 10u);
  // Signature, method 8, no flags and a zero time: the entry's time of 5 stays out of the gzip
  // header.
  EXPECT_EQ(a.substr(0, 8), std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00", 8));
  const std::string tar = gunzip(a);
  // One header, {} padded to a full block, and two zero blocks that end the archive.
  EXPECT_EQ(tar.size(), 512u * 4);
  EXPECT_EQ(tar.substr(512, 2), "{}");
  EXPECT_EQ(tar.substr(1024), std::string(1024, '\0'));
}

TEST(FindAppJson, Table) {
  auto pkg = [](std::vector<std::pair<std::string, std::string>> files) { return pack(files); };
  // The first match wins, with or without a leading ./, and a file of that name in a subfolder
  // does not count.
  EXPECT_EQ(*findAppJson(pkg({{"server", "x"}, {"./app.json", "A"}, {"app.json", "B"}})), "A");
  EXPECT_EQ(*findAppJson(pkg({{"sub/app.json", "x"}, {std::string(150, 'n') + ".bin", "y"}, {"app.json", "C"}})), "C");
  EXPECT_EQ(findAppJson(pkg({{"sub/app.json", "x"}})).error(), "包根目录没有 app.json");
  EXPECT_EQ(findAppJson("plain text").error(), "不是 gzip 包: gzip: invalid header");
  EXPECT_EQ(findAppJson(pkg({{"app.json", std::string(2 << 20, ' ')}})).error(), "app.json 过大 (2097152 bytes)");
  std::string truncated = pkg({{"big", std::string(100000, 'z')}, {"app.json", "x"}});
  truncated.resize(truncated.size() / 2);
  EXPECT_FALSE(findAppJson(truncated).ok());
}

class TempTree : public ::testing::Test {
 protected:
  void SetUp() override {
    root = std::filesystem::temp_directory_path() / ("qm-pkg-test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
  }
  void TearDown() override { std::filesystem::remove_all(root); }
  void write(const std::string& rel, const std::string& text) {
    std::filesystem::create_directories((root / rel).parent_path());
    std::ofstream(root / rel) << text;
  }
  std::filesystem::path root;
};

TEST_F(TempTree, TarGzWalksEachFolderInByteOrderWithoutFolderEntries) {
  for (const char* f : {"b", "a.txt", "a/b", "a/c/d", "B", "a-"}) write(f, f);
  const auto archive = root.parent_path() / (root.filename().string() + ".tar.gz");
  ASSERT_TRUE(writeTarGz(root, archive).ok());
  std::ifstream in(archive, std::ios::binary);
  const std::string tar = gunzip(std::string(std::istreambuf_iterator<char>(in), {}));
  std::filesystem::remove(archive);
  std::vector<std::string> names;
  // Steps from header to header until a block starts with NUL. Data is rounded up to whole blocks:
  // 5 bytes take (5 + 511) / 512 * 512 = 512.
  for (size_t pos = 0; pos + 512 <= tar.size() && tar[pos]; ) {
    names.push_back(field(tar, pos, 100));
    const size_t size = std::stoul(field(tar, pos + 124, 12), nullptr, 8);
    pos += 512 + (size + 511) / 512 * 512;
  }
  // a/b comes before a- although - is a smaller byte than /, because names are sorted within each
  // folder and a sorts before a-.
  EXPECT_EQ(names, (std::vector<std::string>{"B", "a/b", "a/c/d", "a-", "a.txt", "b"}));
}

TEST_F(TempTree, DevPackageFileRefusesBadArchitecturesAndReplacesTheCopy) {
  EXPECT_EQ(devPackageFile(root, "s", "a/b").error(), "安装包架构非法: \"a/b\"");
  EXPECT_EQ(devPackageFile(root, " ", "amd64").error(), "安装包 slug 不能为空");
  auto keepWith = [this](const std::string& text) {
    auto file = devPackageFile(root, "s", "amd64");
    EXPECT_TRUE(file.ok());
    // The unnamed stream closes at the end of this statement, so the text is written out before
    // keep runs.
    std::ofstream(file->path()) << text;
    return file->keep();
  };
  ASSERT_TRUE(keepWith("one").ok());
  auto path = keepWith("two");
  ASSERT_TRUE(path.ok());
  EXPECT_EQ(*path, root / "dist" / "s-amd64.tar.gz");
  std::ifstream in(*path);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "two");
  { auto dropped = devPackageFile(root, "s", "amd64"); }  // a failed build leaves nothing behind
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root / "dist"), {}), 1);
  EXPECT_EQ(std::filesystem::status(*path).permissions() & std::filesystem::perms::all,
            std::filesystem::perms(0644));
}

long residentKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("VmRSS:")) return std::stol(line.substr(6));
  return -1;
}

// A 3 GiB file made of holes is staged and packed by a child process, whose peak memory is
// then compared with what it started with.
TEST_F(TempTree, AHugeSparseFileIsStagedAndPackedWithFlatMemory) {
  constexpr off_t kSize = off_t{3} << 30;
  const auto content = root / "content", staging = root / "staging", archive = root / "package.tar.gz";
  write("content/big.bin", "");
  std::filesystem::create_directories(staging);
  write("content/small.txt", "small");
  ASSERT_EQ(::truncate((content / "big.bin").c_str(), kSize), 0);

  const long startKiB = residentKiB();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // _exit ends the child without running the fixture's TearDown or the test program's exit
  // handlers, which belong to the parent.
  if (child == 0) {
    auto done = stageSource(content, staging, "s");
    if (done) done = writeTarGz(staging, archive);
    if (!done) std::fprintf(stderr, "%s\n", done.error().c_str());
    ::_exit(done ? 0 : 1);
  }
  int status = 0;
  rusage usage{};
  ASSERT_EQ(::wait4(child, &status, 0, &usage), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // ru_maxrss is the child's peak in KiB, so the limit is 8 MiB above the start, far below the 3
  // GiB handled.
  EXPECT_LT(usage.ru_maxrss - startKiB, 8 * 1024) << "peak KiB " << usage.ru_maxrss << ", start KiB " << startKiB;

  struct stat staged{};
  ASSERT_EQ(::stat((staging / "big.bin").c_str(), &staged), 0);
  EXPECT_EQ(staged.st_size, kSize);
  EXPECT_LT(staged.st_blocks * 512, off_t{1} << 20);  // the copy kept its holes
  // The archive's first entry is the big file with its whole size.
  std::ifstream in(archive, std::ios::binary);
  std::string head(64 * 1024, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<size_t>(in.gcount()));
  z_stream z{};
  inflateInit2(&z, 15 + 16);
  char tar[512];
  z.next_in = reinterpret_cast<Bytef*>(head.data());
  z.avail_in = static_cast<uInt>(head.size());
  z.next_out = reinterpret_cast<Bytef*>(tar);
  z.avail_out = sizeof tar;
  inflate(&z, Z_NO_FLUSH);
  inflateEnd(&z);
  ASSERT_EQ(z.avail_out, 0u);
  EXPECT_EQ(field(std::string(tar, sizeof tar), 0, 100), "big.bin");
  // 3 GiB is 3 * 8^10, octal 30000000000, which fills the field's eleven digits.
  EXPECT_EQ(std::stoull(field(std::string(tar, sizeof tar), 124, 12), nullptr, 8), static_cast<uint64_t>(kSize));
}

}  // namespace
}  // namespace qm::pkg
