#include "core/sha256.hpp"

#include <sodium.h>

#include "core/text.hpp"

namespace qm {

std::string sha256Hex(std::string_view bytes) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  return lowerHex(digest, sizeof digest);
}

}  // namespace qm
