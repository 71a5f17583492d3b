#pragma once

#include <optional>
#include <string>
#include <string_view>

// The profile cipher: AES in ECB mode with PKCS#7 padding, the cipher text in Base64. The key's
// UTF-8 bytes must be 16, 24 or 32 long (AES-128, -192, -256).
class DESEncrypt {
 public:
  // The default key: the running app's setting "profile_key" (32 ASCII digits). A profile
  // written with one key reads only with the same key.
  static std::string key();

  // Base64 of the enciphered UTF-8 bytes of Text, with `k` or, when it is absent, the default
  // key. Nothing, with the reason in `error`, for a key of the wrong length.
  static std::optional<std::string> Encrypt(std::string_view Text,
                                            std::optional<std::string_view> k = std::nullopt,
                                            std::string* error = nullptr);
  // The plain text of Encrypt's result. Nothing, with the reason in `error`, for a text that is
  // not Base64, a cipher text that is not whole blocks or whose padding is wrong, or a bad key.
  static std::optional<std::string> Decrypt(std::string_view Text,
                                            std::optional<std::string_view> k = std::nullopt,
                                            std::string* error = nullptr);
};
