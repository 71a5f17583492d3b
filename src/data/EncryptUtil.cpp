/*
 * Computes MD5 digests of texts and files through one shared routine. Md5 and GetFileMD5 turn away
 * absent or empty input, then give Md5Of a callback that feeds their bytes. Md5Of starts and
 * finishes the digest and returns nothing if any stage fails.
 */
#include "data/EncryptUtil.h"

#include <mbedtls/md5.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

struct Md5Context {
  Md5Context() { mbedtls_md5_init(&context); }
  ~Md5Context() { mbedtls_md5_free(&context); }
  Md5Context(const Md5Context&) = delete;
  Md5Context& operator=(const Md5Context&) = delete;
  mbedtls_md5_context context;
};

// Feeds the digest through `feed(context)`, which returns false on a read error.
template <class Feed>
std::optional<std::string> Md5Of(Feed&& feed) {
  Md5Context md5;
  if (mbedtls_md5_starts_ret(&md5.context) != 0)
    return std::nullopt;
  if (!feed(&md5.context))
    return std::nullopt;
  std::array<unsigned char, 16> digest{};
  if (mbedtls_md5_finish_ret(&md5.context, digest.data()) != 0)
    return std::nullopt;
  static constexpr std::string_view kHex = "0123456789ABCDEF";
  std::string hex;
  for (const unsigned char byte : digest) {
    // High half first, so the byte 0x3F gives "3F" and 0x05 keeps its leading zero.
    hex.push_back(kHex[byte >> 4]);
    hex.push_back(kHex[byte & 15]);
  }
  return hex;
}

const unsigned char* Bytes(const char* data) {
  return reinterpret_cast<const unsigned char*>(data);
}

}  // namespace

std::optional<std::string> EncryptUtil::Md5(std::optional<std::string_view> value) {
  if (!value || value->empty())
    return std::nullopt;
  return Md5Of([&](mbedtls_md5_context* context) {
    return mbedtls_md5_update_ret(context, Bytes(value->data()), value->size()) == 0;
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
  return Md5Of([&](mbedtls_md5_context* context) {
    std::array<char, 64 * 1024> buffer{};
    // A short last read fails the stream, yet its bytes count: 100000 bytes arrive as 65536, then
    // 34464, and the next read gets none.
    while (in.read(buffer.data(), buffer.size()) || in.gcount() > 0) {
      if (mbedtls_md5_update_ret(context, Bytes(buffer.data()), static_cast<size_t>(in.gcount())) !=
          0) {
        return false;
      }
    }
    // A read error ends the loop too, so only a clean end of file counts. An empty file passes and
    // yields the digest of no bytes.
    return in.eof() && !in.bad();
  });
}
