#pragma once

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

// zlib streams (RFC 1950) of byte buffers, and their Base64 text forms.
class ZlibHelper {
 public:
  // Inflating stops with nothing past this many bytes, so a small hostile stream cannot claim
  // unbounded memory.
  static constexpr size_t kMaxInflatedBytes = size_t{256} << 20;

  // A complete zlib stream at level CompressRate (0 to 9, or -1 for zlib's default); nothing
  // for absent input or a level outside that range. No bytes still give a whole stream.
  static std::optional<std::string> CompressBytes(std::optional<std::string_view> OrgByte,
                                                  int CompressRate);
  // The inflated bytes; nothing for absent input, anything but one complete zlib stream, or a
  // stream that inflates past `maxBytes`.
  static std::optional<std::string> DeCompressBytes(std::optional<std::string_view> CompressedBytes,
                                                    size_t maxBytes = kMaxInflatedBytes);
  // Base64 of the compressed UTF-8 bytes.
  static std::optional<std::string> CompressString(std::optional<std::string_view> SourceString,
                                                   int CompressRate);
  // The text of CompressString's result; nothing when it is not Base64 of a zlib stream.
  static std::optional<std::string> DecompressString(std::optional<std::string_view> SourceString);
  // Copies `input` to `output` through a 2000-byte buffer until a read gives nothing, then
  // flushes `output`.
  static void CopyStream(std::istream& input, std::ostream& output);
};
