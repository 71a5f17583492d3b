/*
 * Checks text encryption with AES in ECB mode, PKCS#7 padding and Base64 around the result, along
 * with the Base64 coder itself. The length of the key picks the AES size, and leaving the key out
 * selects the default one. Round trips and block layout come first, then fixed cipher texts that
 * hold the stored format still, then failures, which come back as an empty optional with a
 * message.
 */
#include "data/DESEncrypt.h"

#include <gtest/gtest.h>

#include "data/Base64.h"

namespace {

TEST(DESEncryptTest, DefaultKeyIsTheSettingOf32Digits) {
  const std::string& key = DESEncrypt::key();
  // The characters are used directly as key bytes, so 32 of them select AES-256.
  ASSERT_EQ(key.size(), 32u);
  EXPECT_EQ(key.find_first_not_of("0123456789"), std::string::npos);
}

TEST(DESEncryptTest, RoundTrips) {
  struct Case {
    const char* name;
    std::string text;
    std::optional<std::string> key;
  };
  const Case cases[] = {
      {"empty", "", std::nullopt},
      {"ascii", R"({"currLevel":3,"gold":120})", std::nullopt},
      {"Chinese", "金币不足，请稍后再试", std::nullopt},
      {"exactly one block", std::string(16, 'a'), std::nullopt},
      {"AES-128 key", "short key", "0123456789abcdef"},
      {"AES-192 key", "middle key", "0123456789abcdef01234567"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto cipher = DESEncrypt::Encrypt(c.text, c.key);
    ASSERT_TRUE(cipher);
    // Base64 comes in groups of four characters, and the result must be a single line.
    EXPECT_EQ(cipher->size() % 4, 0u);
    EXPECT_EQ(cipher->find('\n'), std::string::npos);
    EXPECT_EQ(DESEncrypt::Decrypt(*cipher, c.key), c.text);
  }
}

// A 16-byte block takes six Base64 groups, five of 3 bytes and one for the last byte, which makes
// the 24 characters expected for empty text.
TEST(DESEncryptTest, PaddingAndEcbBlocks) {
  // Empty text: one full block of padding.
  EXPECT_EQ(DESEncrypt::Encrypt("")->size(), 24u);
  // 16 bytes: the text block plus a padding block.
  EXPECT_EQ(Base64::Decode(*DESEncrypt::Encrypt(std::string(16, 'z')))->size(), 32u);
  // ECB: equal plain blocks give equal cipher blocks.
  const std::string block = "0123456789ABCDEF";
  // 16 + 16 + 4 bytes are padded to 48. The first two blocks are equal, and the third holds "tail"
  // and 12 bytes of padding.
  const std::string cipher = *Base64::Decode(*DESEncrypt::Encrypt(block + block + "tail"));
  ASSERT_EQ(cipher.size(), 48u);
  EXPECT_EQ(cipher.substr(0, 16), cipher.substr(16, 16));
  EXPECT_NE(cipher.substr(0, 16), cipher.substr(32, 16));
}

TEST(DESEncryptTest, KnownAnswersForEveryKeySize) {
  // FIPS-197 appendix C with PKCS#7's padding block appended, and a profile under the default
  // key; the whole cipher texts as OpenSSL's `enc -aes-N-ecb` writes them, so profiles written
  // before read the same.
  std::string fipsKey;
  // Bytes 0 to 31; the cases take the first 16, the first 24 or all of them as the key.
  for (char byte = 0; byte < 32; ++byte)
    fipsKey.push_back(byte);
  // The length is given because the text starts with a zero byte, where construction from a plain
  // char pointer would stop.
  const std::string fipsPlain("\x00\x11\x22\x33\x44\x55\x66\x77\x88\x99\xaa\xbb\xcc\xdd\xee\xff",
                              16);
  struct Case {
    const char* name;
    std::string plain;
    std::optional<std::string> key;
    std::string cipher;
  };
  const Case cases[] = {
      {"AES-128", fipsPlain, fipsKey.substr(0, 16), "acTg2Gp7BDDYzbeAcLTFWpVPZPLk6G6e7oLSAhZoSJk="},
      {"AES-192", fipsPlain, fipsKey.substr(0, 24), "3al8pIZM3+Bur3Cg7A1xkT/nKGq95fA5Q9V3cCAlliY="},
      {"AES-256", fipsPlain, fipsKey, "jqK3ylFnRb/q/EmQS0lgiZ87dQSSb4vTbjEY6QOkzUo="},
      {"default key", R"({"currLevel":3,"gold":120,"name":"金币"})", std::nullopt,
       "8SsZM4ev6K8BYoz6ylH3vG3rKm35XIIYOqOKrmyQe5q4ZmIDtiO6IX4uAvwRSKXq"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DESEncrypt::Encrypt(c.plain, c.key), c.cipher);
  }
  // Decrypt repairs bad UTF-8, so the read back is checked on the profile's text alone.
  EXPECT_EQ(DESEncrypt::Decrypt(cases[3].cipher), cases[3].plain);
}

TEST(DESEncryptTest, FailuresReachTheCaller) {
  // "profile" is 7 bytes and fills one padded block, so the text has 24 characters ending in two
  // '=' signs. The offset size() - 3 used below is the last character before them.
  const std::string good = *DESEncrypt::Encrypt("profile");
  std::string tampered = good;
  // Changing the last block garbles its padding.
  tampered[tampered.size() - 3] = tampered[tampered.size() - 3] == 'A' ? 'B' : 'A';
  struct Case {
    const char* name;
    std::string text;
    std::optional<std::string> key;
    const char* error;
  };
  // The texts fail at successive steps: Base64 first, then block length, then padding. Empty text
  // is valid Base64 but holds no block, while even an empty plain text encrypts to one. A key of
  // the right length that does not match is noticed only through the padding it yields.
  const Case cases[] = {
      {"not Base64", "not base64!", std::nullopt, "not Base64"},
      {"ragged Base64", "QUJD=", std::nullopt, "not Base64"},
      {"empty", "", std::nullopt, "not whole blocks"},
      {"not whole blocks", Base64::Encode("0123456789"), std::nullopt, "not whole blocks"},
      {"bad padding", tampered, std::nullopt, "bad padding"},
      {"other key", good, std::string(32, '7'), "bad padding"},
      {"wrong key length", good, "12345", "16, 24 or 32"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared afresh for each case so that a message left from the one before cannot satisfy the
    // check.
    std::string error;
    EXPECT_EQ(DESEncrypt::Decrypt(c.text, c.key, &error), std::nullopt);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
  std::string error;
  EXPECT_EQ(DESEncrypt::Encrypt("x", "12345", &error), std::nullopt);
  EXPECT_NE(error.find("16, 24 or 32"), std::string::npos);
}

TEST(Base64Test, StandardAlphabetAndPadding) {
  struct Case {
    std::string bytes;
    std::string text;
  };
  // One leftover byte gives two '=' signs, two give one and three give none. The last pair covers
  // '+' and '/', the two characters that are neither letters nor digits.
  const Case cases[] = {{"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
                        {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"\xfb\xff", "+/8="}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Base64::Encode(c.bytes), c.text);
    EXPECT_EQ(Base64::Decode(c.text), c.bytes);
  }
  // Refused are missing or surplus '=' signs, data after one, blanks, line ends and the URL
  // alphabet's '-' and '_'.
  for (const char* bad : {"Zg=", "Z===", "Zg=a", "Zm 9v", "Zm9v\n", "-_8="}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(Base64::Decode(bad), std::nullopt);
  }
}

}  // namespace
