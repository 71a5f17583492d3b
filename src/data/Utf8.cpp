#include "data/Utf8.h"

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the well-formed sequence at `at`, or, as a negative number, the length of the
// maximal ill-formed part there (at least one byte).
int SequenceAt(std::string_view bytes, size_t at) {
  const auto lead = static_cast<unsigned char>(bytes[at]);
  if (lead < 0x80)
    return 1;
  int need = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 2;
    if (lead == 0xE0)
      low = 0xA0;
    if (lead == 0xED)
      high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 3;
    if (lead == 0xF0)
      low = 0x90;
    if (lead == 0xF4)
      high = 0x8F;
  } else {
    return -1;
  }
  for (int k = 1; k <= need; ++k) {
    const size_t index = at + static_cast<size_t>(k);
    if (index >= bytes.size())
      return -k;
    const auto next = static_cast<unsigned char>(bytes[index]);
    const unsigned char min = k == 1 ? low : 0x80;
    const unsigned char max = k == 1 ? high : 0xBF;
    if (next < min || next > max)
      return -k;
  }
  return need + 1;
}

}  // namespace

std::optional<size_t> Utf8::FirstInvalid(std::string_view bytes) {
  size_t at = 0;
  while (at < bytes.size()) {
    const int length = SequenceAt(bytes, at);
    if (length < 0)
      return at;
    at += static_cast<size_t>(length);
  }
  return std::nullopt;
}

std::string Utf8::Repair(std::string_view bytes) {
  std::string out;
  size_t at = 0;
  while (at < bytes.size()) {
    // Copy the well-formed run up to the next ill-formed part in one piece.
    const size_t runStart = at;
    int length = 0;
    while (at < bytes.size() && (length = SequenceAt(bytes, at)) > 0) {
      at += static_cast<size_t>(length);
    }
    if (runStart == 0 && at == bytes.size())
      return std::string(bytes);
    out.append(bytes.substr(runStart, at - runStart));
    if (at < bytes.size()) {
      out.append(kReplacement);
      at += static_cast<size_t>(-length);
    }
  }
  return out;
}
