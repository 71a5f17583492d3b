#pragma once

#include <optional>
#include <string>
#include <string_view>

// MD5 digests as 32 upper-case hexadecimal digits. Bad input gives nothing; nothing fails.
class EncryptUtil {
 public:
  // Nothing for an absent or empty text (not the digest of no bytes).
  static std::optional<std::string> Md5(std::optional<std::string_view> value);
  // Nothing for an absent or empty path, a missing file or a read error.
  static std::optional<std::string> GetFileMD5(std::optional<std::string_view> filePath);
};
