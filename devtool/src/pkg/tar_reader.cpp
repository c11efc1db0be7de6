/*
 * Finds app.json in a compressed package held in memory and returns its data, unpacking no further
 * than needed. findAppJson pulls one 512-byte header at a time through Gunzip, checks it, then
 * either keeps a name for the following entry, returns the file or discards the entry's data.
 * Reads are strictly sequential, so each branch that continues must consume the data and its
 * padding to leave the stream at the next header.
 */
#include <zlib.h>

#include <charconv>
#include <cstring>

#include "pkg/tar_gz.hpp"

namespace qm::pkg {
namespace {

constexpr size_t kBlock = 512;
constexpr size_t kMaxAppJson = 1 << 20;
constexpr size_t kMaxPaxHeader = 1 << 20;

// Decompresses on demand, so a large package is never inflated whole.
class Gunzip {
 public:
  // Only a pointer into the input is kept, so the bytes must outlive this object. The const_cast
  // suits zlib's field type; inflate only reads them.
  explicit Gunzip(std::string_view in) {
    z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z_.avail_in = static_cast<uInt>(in.size());
    // 15 + 16 selects the largest window and accepts a gzip wrapper only.
    ok_ = inflateInit2(&z_, 15 + 16) == Z_OK;
  }
  ~Gunzip() {
    if (ok_) inflateEnd(&z_);
  }
  Gunzip(const Gunzip&) = delete;
  Gunzip& operator=(const Gunzip&) = delete;

  // Exactly n bytes into out (appended); an error at a corrupt or short stream.
  Result<void> read(size_t n, std::string* out) {
    char buf[16384];
    while (n > 0) {
      if (done_) return fail("unexpected EOF");
      const size_t want = std::min(n, sizeof buf);
      z_.next_out = reinterpret_cast<Bytef*>(buf);
      // Capping the output at what is still wanted keeps inflate from running past n, so no
      // surplus has to be stored between calls.
      z_.avail_out = static_cast<uInt>(want);
      const int rc = inflate(&z_, Z_NO_FLUSH);
      const size_t got = want - z_.avail_out;
      if (out) out->append(buf, got);
      n -= got;
      // The stream may end together with the last wanted bytes; n is already reduced, so that is a
      // success and only a further read fails. Z_BUF_ERROR without output means the input ran out,
      // and accepting it would loop forever.
      if (rc == Z_STREAM_END) {
        done_ = true;
      } else if (rc != Z_OK && !(rc == Z_BUF_ERROR && got > 0)) {
        return fail(std::string("gzip: ") + (z_.msg ? z_.msg : "invalid data"));
      }
    }
    return {};
  }

 private:
  z_stream z_{};
  bool ok_ = false;
  bool done_ = false;
};

// Accepts leading blanks, octal digits, then only NULs or blanks: "0000644" gives 420. Anything
// else clears valid, which is never set back to true, so one flag can cover several fields.
uint64_t octal(const char* field, size_t width, bool& valid) {
  uint64_t v = 0;
  size_t i = 0;
  while (i < width && field[i] == ' ') ++i;
  for (; i < width && field[i] >= '0' && field[i] <= '7'; ++i) v = v * 8 + static_cast<uint64_t>(field[i] - '0');
  for (; i < width; ++i)
    if (field[i] != '\0' && field[i] != ' ') valid = false;
  return v;
}

std::string cString(const char* field, size_t width) { return std::string(field, strnlen(field, width)); }

// The "path" value of PAX records, or "" when absent.
std::string paxPath(const std::string& records) {
  std::string path;
  size_t pos = 0;
  while (pos < records.size()) {
    const size_t space = records.find(' ', pos);
    if (space == std::string::npos) break;
    size_t len = 0;
    auto r = std::from_chars(records.data() + pos, records.data() + space, len);
    // The length must leave room for at least the blank and the newline, or the subtraction below
    // would wrap. A malformed record ends the scan and keeps the path found so far.
    if (r.ec != std::errc() || r.ptr != records.data() + space || len <= space - pos + 1 ||
        pos + len > records.size())
      break;
    // In "17 path=app.json\n" the blank is at 2, so 17 - 2 - 2 = 13 characters are taken from
    // position 3: the record without its length and newline.
    const std::string record = records.substr(space + 1, len - (space - pos) - 2);
    if (record.rfind("path=", 0) == 0) path = record.substr(5);
    pos += len;
  }
  return path;
}

Error invalidHeader() { return fail("archive/tar: invalid tar header"); }

}  // namespace

Result<std::string> findAppJson(std::string_view targz) {
  const auto* b = reinterpret_cast<const unsigned char*>(targz.data());
  if (targz.size() < 10 || b[0] != 0x1f || b[1] != 0x8b || b[2] != 8) return fail("不是 gzip 包: gzip: invalid header");
  Gunzip in(targz);
  std::string nextName;  // from a PAX or long-name entry, for the entry that follows
  while (true) {
    std::string h;
    if (auto r = in.read(kBlock, &h); !r) {
      // Running out exactly between blocks counts as the end of the archive; a partly read header
      // is reported as an error.
      if (h.empty() && r.error() == "unexpected EOF") return fail("包根目录没有 app.json");
      return Error{r.error()};
    }
    if (h.find_first_not_of('\0') == std::string::npos) return fail("包根目录没有 app.json");
    bool valid = true;
    const uint64_t size = octal(&h[124], 12, valid);
    const uint64_t sum = octal(&h[148], 8, valid);
    unsigned computed = 0;
    // The checksum field counts as eight blanks, because the sum is defined that way.
    for (size_t i = 0; i < kBlock; ++i) computed += (i >= 148 && i < 156) ? ' ' : static_cast<unsigned char>(h[i]);
    if (!valid || sum != computed) return invalidHeader();
    const char type = h[156];
    // Data fills whole blocks: 1000 bytes occupy 1024, and 0 bytes occupy none.
    const uint64_t padded = (size + kBlock - 1) / kBlock * kBlock;

    if (type == 'x' || type == 'L') {
      if (size > kMaxPaxHeader) return invalidHeader();
      std::string data;
      if (auto r = in.read(static_cast<size_t>(padded), &data); !r) return Error{r.error()};
      data.resize(static_cast<size_t>(size));
      nextName = type == 'x' ? paxPath(data) : cString(data.data(), data.size());
      continue;
    }
    std::string name = nextName;
    nextName.clear();
    if (name.empty()) {
      name = cString(&h[0], 100);
      const std::string prefix = cString(&h[345], 155);
      // The prefix field is used only with the ustar mark; older headers give those bytes no such
      // meaning.
      if (std::memcmp(&h[257], "ustar", 5) == 0 && !prefix.empty()) name = prefix + "/" + name;
    }
    if (name.rfind("./", 0) == 0) name.erase(0, 2);
    if (name == "app.json" && type != 'g') {
      if (size > kMaxAppJson) return fail("app.json 过大 (" + std::to_string(size) + " bytes)");
      std::string data;
      // The padding is left unread because nothing after this entry is needed.
      if (auto r = in.read(static_cast<size_t>(size), &data); !r) return Error{r.error()};
      return data;
    }
    if (auto r = in.read(static_cast<size_t>(padded), nullptr); !r) return Error{r.error()};
  }
}

}  // namespace qm::pkg
