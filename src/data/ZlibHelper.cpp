/*
 * Compresses and inflates zlib streams held in memory, with Base64 text forms on top. Both byte
 * functions set up a z_stream, hand it to Pump with a small step that calls deflate or inflate,
 * and end the stream whatever the outcome. The string functions chain the byte functions with
 * Base64 and, on the way back, Utf8. Failure at any stage comes back as an empty optional.
 * CopyStream stands apart and shares only the chunk size.
 */
#include "data/ZlibHelper.h"

#include <zlib.h>

#include <array>
#include <istream>
#include <ostream>

#include "data/Base64.h"
#include "data/Utf8.h"

namespace {

constexpr size_t kChunk = 2000;

// Hands zlib the input in chunks (its lengths are 32-bit) and collects the output.
template <class Step>
bool Pump(z_stream& stream, std::string_view input, size_t maxBytes, std::string& output,
          Step&& step) {
  std::array<unsigned char, 16 * 1024> buffer{};
  size_t offset = 0;
  while (true) {
    // Refills only once zlib has used up the last piece: 4500 bytes go in as 2000, 2000 and 500,
    // and from the third on the step is told that input is complete, which lets deflate finish.
    // Empty input is complete at once.
    if (stream.avail_in == 0 && offset < input.size()) {
      const size_t take = std::min(input.size() - offset, kChunk);
      stream.next_in = const_cast<Bytef*>(reinterpret_cast<const Bytef*>(input.data() + offset));
      stream.avail_in = static_cast<uInt>(take);
      offset += take;
    }
    stream.next_out = buffer.data();
    stream.avail_out = static_cast<uInt>(buffer.size());
    const int result = step(stream, offset == input.size());
    output.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - stream.avail_out);
    // Input left over after the end mark means extra bytes behind the stream, which fails.
    if (result == Z_STREAM_END)
      return stream.avail_in == 0 && offset == input.size();
    if (result != Z_OK && result != Z_BUF_ERROR)
      return false;
    // Z_BUF_ERROR only means that this pass made no progress; with no input left to give, the
    // stream is cut short.
    if (result == Z_BUF_ERROR && stream.avail_in == 0 && offset == input.size())
      return false;
    if (output.size() > maxBytes)
      return false;
  }
}

}  // namespace

std::optional<std::string> ZlibHelper::CompressBytes(std::optional<std::string_view> OrgByte,
                                                     int CompressRate) {
  if (!OrgByte || CompressRate < Z_DEFAULT_COMPRESSION || CompressRate > Z_BEST_COMPRESSION) {
    return std::nullopt;
  }
  z_stream stream{};
  if (deflateInit(&stream, CompressRate) != Z_OK)
    return std::nullopt;
  std::string output;
  const bool ok = Pump(
      stream, *OrgByte, std::string::npos, output,
      [](z_stream& s, bool lastInput) { return deflate(&s, lastInput ? Z_FINISH : Z_NO_FLUSH); });
  deflateEnd(&stream);
  if (!ok)
    return std::nullopt;
  return output;
}

std::optional<std::string> ZlibHelper::DeCompressBytes(
    std::optional<std::string_view> CompressedBytes, size_t maxBytes) {
  if (!CompressedBytes)
    return std::nullopt;
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK)
    return std::nullopt;
  std::string output;
  const bool ok = Pump(stream, *CompressedBytes, maxBytes, output,
                       [](z_stream& s, bool /*lastInput*/) { return inflate(&s, Z_NO_FLUSH); });
  inflateEnd(&stream);
  if (!ok)
    return std::nullopt;
  return output;
}

std::optional<std::string> ZlibHelper::CompressString(std::optional<std::string_view> SourceString,
                                                      int CompressRate) {
  const std::optional<std::string> bytes = CompressBytes(SourceString, CompressRate);
  if (!bytes)
    return std::nullopt;
  return Base64::Encode(*bytes);
}

std::optional<std::string> ZlibHelper::DecompressString(
    std::optional<std::string_view> SourceString) {
  if (!SourceString)
    return std::nullopt;
  const std::optional<std::string> bytes = Base64::Decode(*SourceString);
  if (!bytes)
    return std::nullopt;
  const std::optional<std::string> text = DeCompressBytes(*bytes);
  if (!text)
    return std::nullopt;
  return Utf8::Repair(*text);
}

void ZlibHelper::CopyStream(std::istream& input, std::ostream& output) {
  std::array<char, kChunk> buffer{};
  while (true) {
    // The last read may come up short and set the fail state, yet gcount still tells the bytes it
    // got, so they are written.
    input.read(buffer.data(), buffer.size());
    const std::streamsize got = input.gcount();
    if (got <= 0)
      break;
    output.write(buffer.data(), got);
  }
  output.flush();
}
