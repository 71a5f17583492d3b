/*
 * Encrypts text with AES in ECB mode and carries the result as Base64. Encrypt pads and enciphers,
 * then encodes; Decrypt decodes, checks for whole blocks, deciphers, strips the padding and passes
 * the text through Utf8::Repair. Both share Run, and a failure in it comes back as nullopt, with
 * the reason in `error` if the caller gave one.
 */
#include "data/DESEncrypt.h"

#include <mbedtls/aes.h>

#include "data/Base64.h"
#include "data/Utf8.h"
#include "engine/settings/Settings.h"

namespace {

constexpr size_t kBlock = 16;

// Ties the context to a scope, so every return from Run frees it. Not copyable, as each copy would
// free the same context.
struct AesContext {
  AesContext() { mbedtls_aes_init(&context); }
  ~AesContext() { mbedtls_aes_free(&context); }
  AesContext(const AesContext&) = delete;
  AesContext& operator=(const AesContext&) = delete;
  mbedtls_aes_context context;
};

bool Fail(std::string* error, const char* text) {
  if (error != nullptr)
    *error = text;
  return false;
}

// The PKCS#7 padding's length, or 0 when the last block's padding is not well formed.
size_t PaddingOf(std::string_view plain) {
  // Needs at least one block: back() is undefined on empty text, and with 16 bytes or more the
  // subtraction below cannot wrap.
  const auto count = static_cast<unsigned char>(plain.back());
  if (count == 0 || count > kBlock)
    return 0;
  for (size_t i = plain.size() - count; i < plain.size(); ++i) {
    if (static_cast<unsigned char>(plain[i]) != count)
      return 0;
  }
  return count;
}

// Runs the cipher block by block over `input`; padding is PKCS#7. A decrypted input is whole
// blocks (the caller checks).
bool Run(bool encrypt, std::string_view input, std::string_view keyText, std::string& output,
         std::string* error) {
  if (keyText.size() != 16 && keyText.size() != 24 && keyText.size() != 32)
    return Fail(error, "the key must be 16, 24 or 32 bytes");
  AesContext aes;
  const auto* keyBytes = reinterpret_cast<const unsigned char*>(keyText.data());
  const auto keyBits = static_cast<unsigned int>(keyText.size() * 8);
  if ((encrypt ? mbedtls_aes_setkey_enc(&aes.context, keyBytes, keyBits)
               : mbedtls_aes_setkey_dec(&aes.context, keyBytes, keyBits)) != 0) {
    return Fail(error, "the cipher cannot start");
  }
  output.assign(input);
  // There is always padding, so the last byte is always a count: 5 bytes gain 11 of value 11, and
  // 16 bytes gain a whole block of value 16.
  if (encrypt)
    output.append(kBlock - input.size() % kBlock,
                  static_cast<char>(kBlock - input.size() % kBlock));
  auto* bytes = reinterpret_cast<unsigned char*>(output.data());
  for (size_t at = 0; at < output.size(); at += kBlock) {
    if (mbedtls_aes_crypt_ecb(&aes.context, encrypt ? MBEDTLS_AES_ENCRYPT : MBEDTLS_AES_DECRYPT,
                              bytes + at, bytes + at) != 0) {
      return Fail(error, "the cipher failed");
    }
  }
  if (!encrypt) {
    const size_t padding = PaddingOf(output);
    if (padding == 0)
      return Fail(error, "bad padding");
    // erase, not resize: GCC 12 at -O3 warns (-Wrestrict) about the growing branch resize has.
    output.erase(output.size() - padding);
  }
  return true;
}

}  // namespace

std::string DESEncrypt::key() {
  return engine::Settings::Require("profile_key");
}

std::optional<std::string> DESEncrypt::Encrypt(std::string_view Text,
                                               std::optional<std::string_view> k,
                                               std::string* error) {
  std::string cipherText;
  // Without `k` the view points into the temporary string from key(), which lives until Run
  // returns; don't store the view first. key() runs even when `k` is given.
  if (!Run(true, Text, k.value_or(key()), cipherText, error))
    return std::nullopt;
  return Base64::Encode(cipherText);
}

std::optional<std::string> DESEncrypt::Decrypt(std::string_view Text,
                                               std::optional<std::string_view> k,
                                               std::string* error) {
  const std::optional<std::string> cipherText = Base64::Decode(Text);
  if (!cipherText) {
    Fail(error, "not Base64");
    return std::nullopt;
  }
  // Empty needs its own test, since 0 % 16 is 0 as well.
  if (cipherText->size() % kBlock != 0 || cipherText->empty()) {
    Fail(error, "the cipher text is not whole blocks");
    return std::nullopt;
  }
  std::string plain;
  if (!Run(false, *cipherText, k.value_or(key()), plain, error))
    return std::nullopt;
  return Utf8::Repair(plain);
}
