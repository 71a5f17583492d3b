// libFuzzer target: any text as a label's colour mark-up ends without a fault, with one colour
// per shown code point; the UTF-8 decoder and encoder agree on what they accept.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "engine/render/TextLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const bool richText : {true, false}) {
    std::u32string shown;
    std::vector<glm::vec4> colors;
    engine::TextLayout::ParseMarkup(text, richText, glm::vec4(1.0f), shown, colors);
    if (colors.size() != shown.size())
      fuzz::Broken();
  }
  const std::u32string decoded = engine::TextLayout::DecodeUtf8(text);
  if (engine::TextLayout::DecodeUtf8(engine::TextLayout::EncodeUtf8(decoded)) != decoded)
    fuzz::Broken();
  return 0;
}
