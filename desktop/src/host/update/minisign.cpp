/*
 * Checks a minisign signature over a block of data with libsodium's Ed25519. The key and the
 * signature each arrive as base64 of a small text file, whose lines hold further base64, so
 * decoding happens twice before the fixed-size fields are cut out. verify_minisign then requires
 * matching key ids, a valid signature over the data, and a second one covering the trusted
 * comment.
 */
#include "host/update/minisign.hpp"

#include <sodium.h>

#include <array>
#include <cstring>
#include <vector>

#include "core/os_error/os_error.hpp"

namespace pollux::update {
namespace {

constexpr std::string_view kTrustedPrefix = "trusted comment: ";

struct PublicKey {
  std::array<unsigned char, 8> key_id;
  std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> key;
};

// The parsed signature file; prehashed tells whether the signature covers the data itself or its
// hash.
struct Signature {
  bool prehashed = false;
  std::array<unsigned char, 8> key_id;
  std::array<unsigned char, crypto_sign_BYTES> signature;
  std::string trusted_comment;
  std::array<unsigned char, crypto_sign_BYTES> global_signature;
};

webhost::Err<std::string> malformed() { return webhost::fail("Invalid encoding in minisign data"); }

// A final newline adds no empty line: "a\nb\n" gives two. The views point into the text, which
// must outlive them. A trailing carriage return is dropped so that it does not become part of the
// signed comment.
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// The text a setting or manifest field holds: base64 of UTF-8 text.
webhost::Result<std::string> decode_text_field(std::string_view field) {
  auto decoded = decode_base64(field);
  if (!decoded) return decoded;
  // Text that lossy_utf8 does not give back unchanged is treated as not UTF-8.
  if (lossy_utf8(*decoded) != *decoded) {
    return webhost::fail("failed to decode base64 text \"" + std::string(field) +
                         "\": the decoded bytes are not UTF-8; it should be valid base64 of a minisign "
                         "file, and a signature must be the contents of the `.sig` file made when "
                         "the update was signed");
  }
  return decoded;
}

webhost::Result<PublicKey> read_public_key(std::string_view file) {
  // The first line is a comment and is not examined; the key is on the second.
  const auto lines = lines_of(file);
  if (lines.size() < 2) return malformed();
  const auto raw = decode_base64(lines[1]);
  // Layout: 2 bytes of algorithm, 8 of key id, 32 of key, 42 in all. The exact size check is what
  // keeps the copies below in bounds.
  if (!raw || raw->size() != 2 + 8 + crypto_sign_PUBLICKEYBYTES) return malformed();
  if (raw->compare(0, 2, "Ed") != 0) return webhost::fail("Unsupported signature algorithm");
  PublicKey key;
  std::memcpy(key.key_id.data(), raw->data() + 2, 8);
  std::memcpy(key.key.data(), raw->data() + 10, key.key.size());
  return key;
}

webhost::Result<Signature> read_signature(std::string_view file) {
  const auto lines = lines_of(file);
  // Needs four lines: a comment, the signature, the trusted comment and the global signature.
  if (lines.size() < 4 || !lines[2].starts_with(kTrustedPrefix)) return malformed();
  const auto raw = decode_base64(lines[1]);
  const auto global = decode_base64(lines[3]);
  if (!raw || raw->size() != 2 + 8 + crypto_sign_BYTES) return malformed();
  if (!global || global->size() != crypto_sign_BYTES) return malformed();
  Signature sig;
  // "ED" marks a signature over the hash, "Ed" one over the data itself; any other value is
  // refused.
  if (raw->compare(0, 2, "ED") == 0) {
    sig.prehashed = true;
  } else if (raw->compare(0, 2, "Ed") != 0) {
    return webhost::fail("Unsupported signature algorithm");
  }
  std::memcpy(sig.key_id.data(), raw->data() + 2, 8);
  std::memcpy(sig.signature.data(), raw->data() + 10, sig.signature.size());
  sig.trusted_comment = std::string(lines[2].substr(kTrustedPrefix.size()));
  std::memcpy(sig.global_signature.data(), global->data(), sig.global_signature.size());
  return sig;
}

bool verifies(const std::array<unsigned char, crypto_sign_BYTES>& signature, const unsigned char* message,
              std::size_t length, const PublicKey& key) {
  return crypto_sign_verify_detached(signature.data(), message, length, key.key.data()) == 0;
}

}  // namespace

webhost::Result<std::string> decode_base64(std::string_view text) {
  // Room for the padded input rounded up: 56 characters give a buffer of 45 bytes for at most 42
  // decoded ones, and the surplus is cut off below.
  std::string out(text.size() / 4 * 3 + 3, '\0');
  std::size_t length = 0;
  const char* end = nullptr;
  // Given an end pointer, libsodium can stop at a foreign character and still report success, so
  // the text counts as valid only if the end was reached.
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(),
                        nullptr, &length, &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size()) {
    return webhost::fail("Invalid symbol or padding in base64 text");
  }
  out.resize(length);
  return out;
}

webhost::Result<void> verify_minisign(std::span<const std::uint8_t> data, std::string_view public_key_base64,
                                      std::string_view signature_base64) {
  // A positive value means the library was already initialised, so only a negative one is a
  // failure.
  if (sodium_init() < 0) return webhost::fail("The signature verification failed");
  const auto key_file = decode_text_field(public_key_base64);
  if (!key_file) return webhost::fail(key_file.error());
  const auto signature_file = decode_text_field(signature_base64);
  if (!signature_file) return webhost::fail(signature_file.error());
  const auto key = read_public_key(*key_file);
  if (!key) return webhost::fail(key.error());
  const auto sig = read_signature(*signature_file);
  if (!sig) return webhost::fail(sig.error());

  // Gives a wrong key its own message; the ids prove nothing by themselves, and the signature
  // checks still follow.
  if (sig->key_id != key->key_id)
    return webhost::fail("The signature was created with a different key than the one provided");

  // Holds the 64-byte BLAKE2b hash; message may point into it, so it is declared outside the
  // branch.
  std::array<unsigned char, crypto_generichash_BYTES_MAX> digest;
  const unsigned char* message = data.data();
  std::size_t length = data.size();
  if (sig->prehashed) {
    crypto_generichash(digest.data(), digest.size(), data.data(), data.size(), nullptr, 0);
    message = digest.data();
    length = digest.size();
  }
  if (!verifies(sig->signature, message, length, *key)) return webhost::fail("The signature verification failed");

  // The global signature covers the 64 signature bytes followed by the comment without its prefix.
  // This ties the comment to this signature: changing either makes the check fail, even when the
  // data itself is intact.
  std::vector<unsigned char> global_message(sig->signature.begin(), sig->signature.end());
  global_message.insert(global_message.end(), sig->trusted_comment.begin(), sig->trusted_comment.end());
  if (!verifies(sig->global_signature, global_message.data(), global_message.size(), *key))
    return webhost::fail("The signature verification failed");
  return {};
}

}  // namespace pollux::update
