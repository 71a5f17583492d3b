/*
 * Builds the text that both HTTP clients send as a form POST body.
 */
#include <string>

#include "engine/net/HttpClient.h"

namespace engine {

std::string HttpClient::EncodeForm(const Fields& fields) {
  // Every byte but the unreserved ones of RFC 3986 as %XX.
  const auto escape = [](const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
      // Unsigned, so the shift below gives an index from 0 to 15: byte 0xC3 becomes "%C3". A space
      // becomes "%20", not '+'.
      const auto byte = static_cast<unsigned char>(c);
      if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' ||
          c == '.' || c == '_' || c == '~') {
        out += c;
      } else {
        out += '%';
        out += kHex[byte >> 4];
        out += kHex[byte & 15];
      }
    }
    return out;
  };
  std::string body;
  for (const auto& [name, value] : fields) {
    // Even an empty pair leaves "=" in the body, so this holds only for the first field.
    if (!body.empty())
      body += '&';
    body += escape(name) + "=" + escape(value);
  }
  return body;
}

}  // namespace engine
