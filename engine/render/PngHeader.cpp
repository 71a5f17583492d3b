/*
 * Checks the start of a PNG file before anything is decoded. It tests the signature, the IHDR
 * chunk and the claimed size in that order, and returns the first problem found as the end of a
 * sentence.
 */
#include "engine/render/PngHeader.h"

#include <cstdint>

namespace engine {
namespace {

constexpr std::string_view kSignature = "\x89PNG\r\n\x1a\n";

uint32_t BigEndian(std::string_view bytes, size_t at) {
  uint32_t value = 0;
  // The caller must ensure four bytes from `at`. The cast stops bytes above 0x7F from being
  // sign-extended over the others.
  for (size_t i = 0; i < 4; ++i)
    value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

}  // namespace

std::string PngHeaderProblem(std::string_view bytes) {
  // The signature, then the IHDR chunk: length, type, width, height.
  constexpr size_t kHeaderEnd = 8 + 4 + 4 + 4 + 4;
  if (bytes.substr(0, kSignature.size()) != kSignature)
    return "it is no PNG picture";
  if (bytes.size() < kHeaderEnd || bytes.substr(12, 4) != "IHDR")
    return "its PNG header is cut short or missing";
  const uint32_t width = BigEndian(bytes, 16);
  const uint32_t height = BigEndian(bytes, 20);
  const std::string size = std::to_string(width) + " x " + std::to_string(height);
  if (width == 0 || height == 0)
    return "its header claims " + size + " pixels";
  if (width > kMaxPictureSide || height > kMaxPictureSide) {
    return "its header claims " + size + " pixels, more than " + std::to_string(kMaxPictureSide) +
           " a side";
  }
  // Counted in 64 bits to avoid wrapping. 4096 x 4096 is exactly 67108864 bytes and passes; 8192 x
  // 8192 meets the side limit but is refused here.
  if (uint64_t{width} * height * 4 > kMaxPictureBytes) {
    return "its header claims " + size + " pixels, more than " + std::to_string(kMaxPictureBytes) +
           " bytes decoded";
  }
  return {};
}

}  // namespace engine
