/*
 * Converts between bytes and Base64 text through mbedtls. Both directions allocate the largest
 * size the result can have, let the library fill it, then cut it to the length reported in
 * `written`. Decode checks length, padding and alphabet itself before the library sees the text.
 */
#include "data/Base64.h"

#include <mbedtls/base64.h>

#include <algorithm>

namespace {

bool IsAlphabet(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '/';
}

const unsigned char* Bytes(std::string_view text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}

}  // namespace

std::string Base64::Encode(std::string_view bytes) {
  // mbedtls writes a terminating NUL after the text.
  std::string out((bytes.size() + 2) / 3 * 4 + 1, '\0');
  size_t written = 0;
  if (mbedtls_base64_encode(reinterpret_cast<unsigned char*>(out.data()), out.size(), &written,
                            Bytes(bytes), bytes.size()) != 0) {
    return {};
  }
  // `written` leaves out the NUL: 4 bytes get a buffer of (4 + 2) / 3 * 4 + 1 = 9 and yield 8
  // characters.
  out.resize(written);
  return out;
}

std::optional<std::string> Base64::Decode(std::string_view text) {
  if (text.size() % 4 != 0)
    return std::nullopt;
  size_t padding = 0;
  while (padding < text.size() && text[text.size() - 1 - padding] == '=')
    ++padding;
  // The alphabet is checked here because mbedtls also skips spaces and line breaks.
  if (padding > 2 ||
      !std::all_of(text.begin(), text.end() - static_cast<std::ptrdiff_t>(padding), IsAlphabet)) {
    return std::nullopt;
  }
  // An upper limit, since padding yields no bytes: "QQ==" reserves 3 and decodes to 1.
  std::string out(text.size() / 4 * 3, '\0');
  size_t written = 0;
  if (mbedtls_base64_decode(reinterpret_cast<unsigned char*>(out.data()), out.size(), &written,
                            Bytes(text), text.size()) != 0) {
    return std::nullopt;
  }
  out.resize(written);
  return out;
}
