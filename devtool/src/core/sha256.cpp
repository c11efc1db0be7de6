/*
 * Hashes either a buffer in one call or a file in 64 KiB pieces through libsodium, so memory use
 * stays fixed whatever the file size.
 */
#include "core/sha256.hpp"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <cerrno>

#include "core/files.hpp"
#include "core/text.hpp"

namespace qm {

std::string sha256Hex(std::string_view bytes) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  return lowerHex(digest, sizeof digest);
}

Result<std::string> sha256HexOfFile(const std::filesystem::path& p) {
  const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail(systemError("open", p));
  crypto_hash_sha256_state state;
  crypto_hash_sha256_init(&state);
  unsigned char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    // A signal can interrupt a read before any byte arrives; the hash state is untouched, so the
    // read is simply repeated.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // The error is built before close, which may itself change errno.
      Error e = fail(systemError("read", p));
      ::close(fd);
      return e;
    }
    if (n == 0) break;
    crypto_hash_sha256_update(&state, buf, static_cast<unsigned long long>(n));
  }
  ::close(fd);
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256_final(&state, digest);
  return lowerHex(digest, sizeof digest);
}

}  // namespace qm
