#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// The largest picture decoded: a side of at most kMaxPictureSide pixels and at most
// kMaxPictureBytes once decoded to 4 bytes a pixel. The biggest shipped atlas is far smaller;
// a header claiming more is refused before any pixel is decoded.
inline constexpr int kMaxPictureSide = 8192;
inline constexpr size_t kMaxPictureBytes = 64u << 20;

// Why `bytes` cannot be decoded as a picture within those caps (not a PNG, a header cut short,
// a side of 0 or above the cap, too many decoded bytes); empty when its header is sound.
std::string PngHeaderProblem(std::string_view bytes);

}  // namespace engine
