// Signatures made at test time with the minisign tool and keys generated for this run.
#include "host/update/minisign.hpp"

#include <gtest/gtest.h>

#include "test_support.hpp"

namespace pollux::update {
namespace {

using testing::base64;
using testing::bytes_of;
using testing::SigningKey;
using testing::TempDir;

// Signs one shared file with two key pairs made once for the suite. Tests verify against the
// public key of key_, while other_ provides well-formed signatures that must not match it.
class Minisign : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    key_ = new SigningKey(SigningKey::make(dir_->path(), "good"));
    other_ = new SigningKey(SigningKey::make(dir_->path(), "other"));
    testing::write_file(*dir_ / "build.bin", kData);
  }
  static void TearDownTestSuite() {
    delete key_;
    delete other_;
    delete dir_;
  }
  static std::string sign(const SigningKey& key, bool legacy) { return key.sign_file(*dir_ / "build.bin", legacy); }

  // The explicit length keeps the bytes after the embedded NUL, where a plain C string would end.
  // The literal has 19 characters, and the twentieth byte is its terminating NUL.
  static inline const std::string kData = std::string("\x7f" "ELF fake build \0\x01\x02", 20);
  static inline TempDir* dir_;
  static inline SigningKey* key_;
  static inline SigningKey* other_;
};

TEST_F(Minisign, AcceptsPreHashedAndLegacySignatures) {
  // Minisign signs either a hash of the file or, in the legacy form, the file itself. The verifier
  // has to accept both.
  for (const bool legacy : {false, true}) {
    const std::string sig_file = sign(*key_, legacy);
    const auto r = verify_minisign(bytes_of(kData), key_->public_setting(), base64(sig_file));
    EXPECT_TRUE(r) << (legacy ? "legacy: " : "pre-hashed: ") << (r ? "" : r.error());
  }
}

TEST_F(Minisign, RefusesWithTheVerifierTexts) {
  const std::string good = sign(*key_, false);
  std::string tampered_comment = good;
  // Both texts have ten characters, so the layout is unchanged. The signature over the data still
  // holds; only the global signature, which also covers the trusted comment, breaks.
  tampered_comment.replace(tampered_comment.find("test build"), 10, "fake build");
  const std::string other_key = sign(*other_, false);
  std::string altered = kData;
  // Flips the lowest bit of one byte, turning the f of fake into g while the length stays the
  // same.
  altered[5] ^= 1;

  // The cases fail at successive layers: the base64 text, the minisign file inside it, the key,
  // and then the signatures. For instance, AAAA is valid base64 but decodes to 3 bytes, far too
  // few for a public key.
  const struct {
    const char* name;
    std::string data, pubkey, signature, error;
  } cases[] = {
      {"wrong key", kData, key_->public_setting(), base64(other_key),
       "The signature was created with a different key than the one provided"},
      {"altered data", altered, key_->public_setting(), base64(good), "The signature verification failed"},
      {"bad global signature", kData, key_->public_setting(), base64(tampered_comment),
       "The signature verification failed"},
      {"corrupt base64 signature", kData, key_->public_setting(), "@@not base64@@",
       "Invalid symbol or padding in base64 text"},
      {"corrupt base64 key", kData, "cHVi!", base64(good), "Invalid symbol or padding in base64 text"},
      {"key that is no key file", kData, base64("untrusted comment: x\nAAAA\n"), base64(good),
       "Invalid encoding in minisign data"},
      {"signature that is no signature file", kData, key_->public_setting(), base64("hello"),
       "Invalid encoding in minisign data"},
  };
  for (const auto& c : cases) {
    const auto r = verify_minisign(bytes_of(c.data), c.pubkey, c.signature);
    ASSERT_FALSE(r) << c.name;
    EXPECT_EQ(r.error(), c.error) << c.name;
  }
}

TEST_F(Minisign, SignatureThatIsNotUtf8QuotesTheTextGiven) {
  const std::string not_utf8 = base64("\xff\xfe\xfd");
  const auto r = verify_minisign(bytes_of(kData), key_->public_setting(), not_utf8);
  ASSERT_FALSE(r);
  // The message must quote the base64 text as the caller gave it, here //79, and not the decoded
  // bytes, which could not be shown as text.
  EXPECT_NE(r.error().find("\"" + not_utf8 + "\""), std::string::npos) << r.error();
  EXPECT_NE(r.error().find("valid base64"), std::string::npos);
  EXPECT_NE(r.error().find("`.sig` file"), std::string::npos);
}

}  // namespace
}  // namespace pollux::update
