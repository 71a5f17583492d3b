/*
 * Computes MD5 digests of a text or a file as hexadecimal. Both entry points reject unusable input
 * first, then hand a shared helper a function that feeds the data; the helper owns the OpenSSL
 * context and formats the digest.
 */
#include "data/EncryptUtil.h"

#include <openssl/evp.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

struct DigestDeleter {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

// Feeds the digest through `feed(context)`, which returns false on a read error.
template <class Feed>
std::optional<std::string> Md5Of(Feed&& feed) {
  const std::unique_ptr<EVP_MD_CTX, DigestDeleter> context(EVP_MD_CTX_new());
  if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1)
    return std::nullopt;
  if (!feed(context.get()))
    return std::nullopt;
  // Sized for OpenSSL's largest digest; MD5 fills 16 bytes, and `size` limits the loop to those.
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int size = 0;
  if (EVP_DigestFinal_ex(context.get(), digest.data(), &size) != 1)
    return std::nullopt;
  static constexpr std::string_view kHex = "0123456789ABCDEF";
  std::string hex;
  for (unsigned int i = 0; i < size; ++i) {
    hex.push_back(kHex[digest[i] >> 4]);
    hex.push_back(kHex[digest[i] & 15]);
  }
  return hex;
}

}  // namespace

std::optional<std::string> EncryptUtil::Md5(std::optional<std::string_view> value) {
  if (!value || value->empty())
    return std::nullopt;
  return Md5Of([&](EVP_MD_CTX* context) {
    return EVP_DigestUpdate(context, value->data(), value->size()) == 1;
  });
}

std::optional<std::string> EncryptUtil::GetFileMD5(std::optional<std::string_view> filePath) {
  if (!filePath || filePath->empty())
    return std::nullopt;
  const std::filesystem::path path(*filePath);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec))
    return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return std::nullopt;
  return Md5Of([&](EVP_MD_CTX* context) {
    std::array<char, 64 * 1024> buffer{};
    // The last, short read sets the fail bit but still delivers bytes, so gcount() must be tested
    // too: 100000 bytes arrive as 65536 and 34464. An empty file gets the digest of no bytes.
    while (in.read(buffer.data(), buffer.size()) || in.gcount() > 0) {
      if (EVP_DigestUpdate(context, buffer.data(), static_cast<size_t>(in.gcount())) != 1) {
        return false;
      }
    }
    // A read error also ends the loop; only reaching the end of the file counts as success.
    return in.eof() && !in.bad();
  });
}
