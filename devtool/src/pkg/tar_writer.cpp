/*
 * Builds tar headers and streams entries through zlib into a sink. Each entry is a header, its
 * data and zero padding to a 512-byte boundary, all passed through write, which hands compressed
 * pieces to the sink as they appear. Entries share one deflate stream, so they must be added one
 * after another, with finish as the last call. An error part way through an entry leaves the
 * archive incomplete, and the caller has to give it up.
 */
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>

#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "core/files.hpp"
#include "pkg/tar_gz.hpp"

namespace qm::pkg {
namespace {

constexpr size_t kBlock = 512;
constexpr size_t kPiece = 64 * 1024;  // what is read, and deflated, at a time

// NUL is rejected too, since it would end the name early in a ustar field.
bool isAscii(std::string_view s) {
  for (unsigned char c : s)
    if (c >= 0x80 || c == 0) return false;
  return true;
}

// Octal with a trailing NUL in a field of `width` bytes; false when it does not fit.
bool putOctal(char* field, size_t width, uint64_t v) {
  char buf[32];
  // A field of 8 holds seven digits, so 0644 becomes "0000644" and a NUL. A field of 12 holds
  // eleven digits, that is values below 2^33, the limit tarHeader tests. A value that does not fit
  // leaves the field untouched.
  const int n = std::snprintf(buf, sizeof buf, "%0*llo", static_cast<int>(width - 1), static_cast<unsigned long long>(v));
  if (n < 0 || static_cast<size_t>(n) > width - 1) return false;
  std::memcpy(field, buf, width - 1);
  field[width - 1] = '\0';
  return true;
}

// Splits a long name into ustar prefix and name; false when no split fits.
bool splitName(std::string_view name, std::string_view& prefix, std::string_view& base) {
  if (name.size() <= 100) {
    prefix = {};
    base = name;
    return true;
  }
  // Starts at the first slash position that leaves at most 100 bytes for the name: with 150 bytes
  // that is 49, as 150 - 49 - 1 = 100. The upper bound is the 155-byte prefix field; the slash
  // itself is stored in neither part.
  for (size_t i = name.size() > 101 ? name.size() - 101 : 0; i < name.size() && i <= 155; ++i) {
    if (name[i] != '/') continue;
    if (name.size() - i - 1 <= 100 && i > 0 && i + 1 < name.size()) {
      prefix = name.substr(0, i);
      base = name.substr(i + 1);
      return true;
    }
  }
  return false;
}

std::string paxRecord(std::string_view key, std::string_view value) {
  // "<len> key=value\n", where len counts its own digits.
  const size_t rest = 1 + key.size() + 1 + value.size() + 1;
  // Repeats because a longer number can lengthen the record again: with rest 98, len goes from 99
  // to 100 to 101, where three digits plus 98 agree.
  size_t len = rest + 1;
  while (std::to_string(len).size() + rest != len) len = std::to_string(len).size() + rest;
  return std::to_string(len) + " " + std::string(key) + "=" + std::string(value) + "\n";
}

std::string block(std::string_view name, std::string_view prefix, uint32_t mode, uint64_t size, int64_t mtime,
                  char type) {
  std::string h(kBlock, '\0');
  // A name of exactly 100 bytes fills the field without a closing NUL, which ustar allows.
  std::memcpy(h.data(), name.data(), std::min<size_t>(name.size(), 100));
  putOctal(&h[100], 8, mode & 07777);
  putOctal(&h[108], 8, 0);
  putOctal(&h[116], 8, 0);
  putOctal(&h[124], 12, size);
  putOctal(&h[136], 12, mtime < 0 ? 0 : static_cast<uint64_t>(mtime));
  h[156] = type;
  // The literal is split because "\000" would be read as a single octal escape; the eight bytes
  // are the mark, a NUL and version 00.
  std::memcpy(&h[257], "ustar\0" "00", 8);
  putOctal(&h[329], 8, 0);
  putOctal(&h[337], 8, 0);
  std::memcpy(&h[345], prefix.data(), std::min<size_t>(prefix.size(), 155));
  // The sum comes last, over the finished header with its own field blank. It is at most 512 * 255
  // = 130560, which fits six octal digits.
  std::memset(&h[148], ' ', 8);
  unsigned sum = 0;
  for (unsigned char c : h) sum += c;
  std::snprintf(&h[148], 8, "%06o", sum);  // six digits, NUL, then the blank already there
  return h;
}

// 1000 bytes need 24 more, as 1000 % 512 is 488. The outer remainder turns a full 512 into 0 for
// sizes already aligned.
std::string padding(uint64_t size) { return std::string((kBlock - size % kBlock) % kBlock, '\0'); }

}  // namespace

std::string tarHeader(const EntryHead& e) {
  std::string_view prefix, base;
  const bool nameFits = isAscii(e.name) && splitName(e.name, prefix, base);
  const bool sizeFits = e.size < (uint64_t{1} << 33);
  const bool timeFits = e.mtime >= 0 && e.mtime < (int64_t{1} << 33);
  std::string out;
  if (!nameFits || !sizeFits || !timeFits) {
    std::string records;
    if (!nameFits) records += paxRecord("path", e.name);
    if (!sizeFits) records += paxRecord("size", std::to_string(e.size));
    if (!timeFits) records += paxRecord("mtime", std::to_string(e.mtime));
    // The PAX entry comes before the real one because its records apply to the entry that follows.
    // A size or time too large for ustar is written there in decimal and left as 0 in the ordinary
    // header.
    out += block("PaxHeader", {}, 0644, records.size(), 0, 'x');
    out += records + padding(records.size());
    if (!nameFits) {
      // The ustar name holds what fits of the ASCII part; readers take the PAX path.
      std::string shortName;
      for (char c : e.name)
        if (static_cast<unsigned char>(c) < 0x80 && shortName.size() < 100) shortName += c;
      prefix = {};
      base = shortName;
      out += block(shortName, {}, e.mode, sizeFits ? e.size : 0, timeFits ? e.mtime : 0, '0');
      return out;
    }
  }
  out += block(base, prefix, e.mode, sizeFits ? e.size : 0, timeFits ? e.mtime : 0, '0');
  return out;
}

struct TarGzWriter::Stream {
  // zlib's state keeps a pointer back to its z_stream, so it lives on the heap at a fixed address.
  z_stream z{};
};

TarGzWriter::TarGzWriter(ArchiveSink sink) : z_(std::make_unique<Stream>()), sink_(std::move(sink)) {
  // windowBits 15 + 16: a gzip wrapper with no file name and a zero time stamp.
  if (deflateInit2(&z_->z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("deflateInit2 failed");
}

TarGzWriter::~TarGzWriter() { deflateEnd(&z_->z); }

Result<void> TarGzWriter::write(std::string_view bytes, bool last) {
  z_->z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  z_->z.avail_in = static_cast<uInt>(bytes.size());
  char buf[kPiece];
  int rc = Z_OK;
  do {
    z_->z.next_out = reinterpret_cast<Bytef*>(buf);
    z_->z.avail_out = sizeof buf;
    // deflate may take input and give no output yet, which is normal. A completely filled buffer
    // means more may be waiting, so the loop goes on; for the last call it runs until
    // Z_STREAM_END, when the gzip trailer is out. Empty input, such as zero padding, gives at
    // worst a harmless Z_BUF_ERROR, so only Z_STREAM_ERROR is fatal.
    rc = deflate(&z_->z, last ? Z_FINISH : Z_NO_FLUSH);
    if (rc == Z_STREAM_ERROR) throw std::runtime_error("deflate failed");
    if (const size_t made = sizeof buf - z_->z.avail_out; made > 0) {
      if (auto r = sink_(std::string_view(buf, made)); !r) return r;
    }
  } while (z_->z.avail_out == 0 || (last && rc != Z_STREAM_END));
  return {};
}

Result<void> TarGzWriter::add(EntryHead e, std::string_view data) {
  e.size = data.size();
  if (auto r = write(tarHeader(e)); !r) return r;
  // Pieces small enough for zlib's 32-bit counters.
  for (size_t off = 0; off < data.size(); off += kPiece)
    if (auto r = write(data.substr(off, kPiece)); !r) return r;
  return write(padding(e.size));
}

Result<void> TarGzWriter::addFrom(const EntryHead& e, int fd, const std::string& source) {
  if (auto r = write(tarHeader(e)); !r) return r;
  char buf[kPiece];
  for (uint64_t left = e.size; left > 0;) {
    // Never reads beyond the promised size, so a file that grows meanwhile is packed at its
    // earlier length.
    const ssize_t n = ::read(fd, buf, static_cast<size_t>(std::min<uint64_t>(left, sizeof buf)));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(systemError("read", source));
    // The header already promised the size: a file cut short meanwhile cannot be packed.
    if (n == 0) return fail("read " + source + ": 文件在打包时变短");
    if (auto r = write(std::string_view(buf, static_cast<size_t>(n))); !r) return r;
    left -= static_cast<uint64_t>(n);
  }
  return write(padding(e.size));
}

// Two zero blocks mark the end of a tar archive. This also closes the deflate stream, so no entry
// can follow.
Result<void> TarGzWriter::finish() { return write(std::string(2 * kBlock, '\0'), true); }

}  // namespace qm::pkg
