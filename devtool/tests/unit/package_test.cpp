// Package layout: header fields, PAX only where ustar cannot hold a name, fixed
// gzip header, and reading app.json back.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "pkg/build.hpp"
#include "pkg/tar_gz.hpp"

namespace qm::pkg {
namespace {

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

std::string field(const std::string& block, size_t offset, size_t width) {
  std::string s = block.substr(offset, width);
  return s.substr(0, s.find('\0'));
}

TEST(TarHeader, UstarFieldsForAPlainName) {
  const std::string h = tarHeader({"dir/server", 0100755, 1767323045, "abc"});
  ASSERT_EQ(h.size(), 512u);
  EXPECT_EQ(field(h, 0, 100), "dir/server");
  EXPECT_EQ(field(h, 100, 8), "0000755");
  EXPECT_EQ(field(h, 108, 8), "0000000");
  EXPECT_EQ(field(h, 116, 8), "0000000");
  EXPECT_EQ(field(h, 124, 12), "00000000003");
  EXPECT_EQ(field(h, 136, 12), "15125632645");
  EXPECT_EQ(h[156], '0');
  EXPECT_EQ(h.substr(257, 8), std::string("ustar\0" "00", 8));
  EXPECT_EQ(field(h, 265, 32), "");
  EXPECT_EQ(field(h, 297, 32), "");
  unsigned sum = 0;
  for (size_t i = 0; i < 512; ++i) sum += (i >= 148 && i < 156) ? ' ' : static_cast<unsigned char>(h[i]);
  EXPECT_EQ(std::stoul(field(h, 148, 8), nullptr, 8), sum);
  EXPECT_EQ(h[155], ' ');
}

TEST(TarHeader, LongNamesSplitIntoPrefixOrGoToPax) {
  const std::string dir(120, 'd');
  const std::string splittable = dir + "/" + std::string(90, 'f');
  const std::string h = tarHeader({splittable, 0644, 0, ""});
  ASSERT_EQ(h.size(), 512u);
  EXPECT_EQ(field(h, 345, 155), dir);
  EXPECT_EQ(field(h, 0, 100), std::string(90, 'f'));

  for (const std::string& name : std::vector<std::string>{std::string(101, 'x'), std::string("中文.txt"), dir + "/" + std::string(101, 'f')}) {
    const std::string pax = tarHeader({name, 0644, 0, ""});
    ASSERT_EQ(pax.size(), 3 * 512u) << name;
    EXPECT_EQ(pax[156], 'x');
    const std::string record = std::to_string(name.size() + 7 + std::to_string(name.size() + 10).size()) + " path=" + name + "\n";
    EXPECT_EQ(pax.substr(512, record.size()), record);
    EXPECT_EQ(pax[1024 + 156], '0');
  }
}

TEST(TarGz, DeterministicGzipHeaderAndEndBlocks) {
  auto make = [] {
    TarGzWriter w;
    w.add({"app.json", 0644, 5, "{}"});
    return w.finish();
  };
  const std::string a = make();
  EXPECT_EQ(a, make());
  ASSERT_GE(a.size(), 10u);
  EXPECT_EQ(a.substr(0, 8), std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00", 8));
  const std::string tar = gunzip(a);
  EXPECT_EQ(tar.size(), 512u * 4);
  EXPECT_EQ(tar.substr(512, 2), "{}");
  EXPECT_EQ(tar.substr(1024), std::string(1024, '\0'));
}

TEST(FindAppJson, Table) {
  auto pkg = [](std::vector<std::pair<std::string, std::string>> files) {
    TarGzWriter w;
    for (const auto& [name, data] : files) w.add({name, 0644, 0, data});
    return w.finish();
  };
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
  auto bytes = tarGz(root);
  ASSERT_TRUE(bytes.ok());
  const std::string tar = gunzip(*bytes);
  std::vector<std::string> names;
  for (size_t pos = 0; pos + 512 <= tar.size() && tar[pos]; ) {
    names.push_back(field(tar, pos, 100));
    const size_t size = std::stoul(field(tar, pos + 124, 12), nullptr, 8);
    pos += 512 + (size + 511) / 512 * 512;
  }
  EXPECT_EQ(names, (std::vector<std::string>{"B", "a/b", "a/c/d", "a-", "a.txt", "b"}));
}

TEST_F(TempTree, PersistRefusesBadArchitecturesAndReplacesTheCopy) {
  EXPECT_EQ(persistDevPackage(root, "s", "a/b", "x").error(), "安装包架构非法: \"a/b\"");
  EXPECT_EQ(persistDevPackage(root, " ", "amd64", "x").error(), "安装包 slug 不能为空");
  ASSERT_TRUE(persistDevPackage(root, "s", "amd64", "one").ok());
  auto path = persistDevPackage(root, "s", "amd64", "two");
  ASSERT_TRUE(path.ok());
  EXPECT_EQ(*path, root / "dist" / "s-amd64.tar.gz");
  std::ifstream in(*path);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "two");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root / "dist"), {}), 1);
  EXPECT_EQ(std::filesystem::status(*path).permissions() & std::filesystem::perms::all,
            std::filesystem::perms(0644));
}

}  // namespace
}  // namespace qm::pkg
