// libFuzzer target: any text as an HTML colour reads or is refused, without a fault; a colour
// read has every channel in [0, 1].
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "engine/render/HtmlColor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  glm::vec4 color(-1.0f);
  if (!engine::ParseHtmlColor(std::string_view(reinterpret_cast<const char*>(data), size), color))
    return 0;
  for (int i = 0; i < 4; ++i) {
    if (!(color[i] >= 0.0f && color[i] <= 1.0f))
      fuzz::Broken();
  }
  return 0;
}
