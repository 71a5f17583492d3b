/*
 * Converts bytes to Base64 text and back through OpenSSL, a bounded chunk at a time. Both
 * directions cut their input at whole groups (3 bytes or 4 characters), so the chunk results join
 * with no padding in the middle. Decoding checks the length, padding and alphabet itself first,
 * because EVP_DecodeBlock skips some white space and does not report how much padding it met.
 */
#include "data/Base64.h"

#include <openssl/evp.h>

#include <algorithm>

namespace {

// Whole groups per OpenSSL call, so every length passed fits in an int.
constexpr size_t kGroupsPerCall = 1 << 20;

bool IsAlphabet(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '/';
}

const unsigned char* Bytes(std::string_view text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}

}  // namespace

std::string Base64::Encode(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t at = 0; at < bytes.size(); at += 3 * kGroupsPerCall) {
    const std::string_view part = bytes.substr(at, 3 * kGroupsPerCall);
    // The extra byte holds the NUL that EVP_EncodeBlock writes after its output: 4 bytes give 8
    // characters in a chunk of 9.
    std::string chunk((part.size() + 2) / 3 * 4 + 1, '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(chunk.data()), Bytes(part),
                                        static_cast<int>(part.size()));
    out.append(chunk, 0, static_cast<size_t>(written));
  }
  return out;
}

std::optional<std::string> Base64::Decode(std::string_view text) {
  if (text.size() % 4 != 0)
    return std::nullopt;
  // Counts the trailing '=' for the final trim: "TQ==" has 2, decodes to 3 bytes and keeps 1.
  size_t padding = 0;
  while (padding < text.size() && text[text.size() - 1 - padding] == '=')
    ++padding;
  if (padding > 2 ||
      !std::all_of(text.begin(), text.end() - static_cast<std::ptrdiff_t>(padding), IsAlphabet)) {
    return std::nullopt;
  }
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (size_t at = 0; at < text.size(); at += 4 * kGroupsPerCall) {
    const std::string_view part = text.substr(at, 4 * kGroupsPerCall);
    std::string chunk(part.size() / 4 * 3, '\0');
    const int written = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(chunk.data()), Bytes(part),
                                        static_cast<int>(part.size()));
    if (written < 0)
      return std::nullopt;
    out.append(chunk, 0, static_cast<size_t>(written));
  }
  // EVP_DecodeBlock counts the padding as zero bytes.
  out.resize(out.size() - padding);
  return out;
}
