/*
 * Enciphers text to Base64 and deciphers it again, both through one OpenSSL routine that takes the
 * direction as a flag. Encrypt runs the cipher and then Base64; Decrypt undoes Base64, checks for
 * whole blocks, runs the cipher and repairs the UTF-8. Failures come back as an empty result with
 * a short reason in the optional error string.
 */
#include "data/DESEncrypt.h"

#include <openssl/evp.h>

#include <limits>
#include <memory>

#include "data/Base64.h"
#include "data/Utf8.h"
#include "engine/settings/Settings.h"

namespace {

constexpr size_t kBlock = 16;

struct ContextDeleter {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using Context = std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter>;

// Returns false so that a caller can report and leave in one statement; a null `error` drops the
// reason.
bool Fail(std::string* error, const char* text) {
  if (error != nullptr)
    *error = text;
  return false;
}

const EVP_CIPHER* CipherFor(size_t keyBytes) {
  switch (keyBytes) {
    case 16:
      return EVP_aes_128_ecb();
    case 24:
      return EVP_aes_192_ecb();
    case 32:
      return EVP_aes_256_ecb();
    default:
      return nullptr;
  }
}

// Runs the cipher over `input` in one pass; padding is PKCS#7 (OpenSSL's default).
bool Run(bool encrypt, std::string_view input, std::string_view keyText, std::string& output,
         std::string* error) {
  const EVP_CIPHER* cipher = CipherFor(keyText.size());
  if (cipher == nullptr)
    return Fail(error, "the key must be 16, 24 or 32 bytes");
  // The output can be one block longer than the input, and OpenSSL counts both in int.
  if (input.size() > size_t{std::numeric_limits<int>::max()} - kBlock) {
    return Fail(error, "text too long");
  }
  const Context context(EVP_CIPHER_CTX_new());
  const auto* keyBytes = reinterpret_cast<const unsigned char*>(keyText.data());
  if (!context ||
      EVP_CipherInit_ex(context.get(), cipher, nullptr, keyBytes, nullptr, encrypt ? 1 : 0) != 1) {
    return Fail(error, "the cipher cannot start");
  }
  // Padding adds 1 to 16 bytes, so 16 bytes encipher to 32 and an empty text to 16.
  output.assign(input.size() + kBlock, '\0');
  auto* out = reinterpret_cast<unsigned char*>(output.data());
  int written = 0;
  int last = 0;
  // When deciphering, the final call checks and strips the padding. A wrong key usually fails
  // there, but can pass by chance.
  if (EVP_CipherUpdate(context.get(), out, &written,
                       reinterpret_cast<const unsigned char*>(input.data()),
                       static_cast<int>(input.size())) != 1 ||
      EVP_CipherFinal_ex(context.get(), out + written, &last) != 1) {
    return Fail(error, encrypt ? "the cipher failed" : "bad padding");
  }
  output.resize(static_cast<size_t>(written + last));
  return true;
}

}  // namespace

const std::string& DESEncrypt::key() {
  // Initialised on the first call, so later changes to the setting have no effect.
  static const std::string value = engine::Settings::Require("profile_key");
  return value;
}

std::optional<std::string> DESEncrypt::Encrypt(std::string_view Text,
                                               std::optional<std::string_view> k,
                                               std::string* error) {
  std::string cipherText;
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
  // Even an empty text enciphers to one block, so an empty cipher text cannot come from Encrypt.
  if (cipherText->size() % kBlock != 0 || cipherText->empty()) {
    Fail(error, "the cipher text is not whole blocks");
    return std::nullopt;
  }
  std::string plain;
  if (!Run(false, *cipherText, k.value_or(key()), plain, error))
    return std::nullopt;
  // Ill-formed UTF-8 is repaired, not refused, so success alone does not prove that the key was
  // right.
  return Utf8::Repair(plain);
}
