// libFuzzer target: any bytes as automation script lines read or are refused without a fault;
// what a line reads as is in range, and an error shows the line without control bytes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "engine/automation/ScriptLine.h"

using engine::ScriptLine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    std::string error;
    if (const auto read = ScriptLine::Parse(line, error)) {
      if (read->seconds < 0 || read->seconds > ScriptLine::kMaxWaitSeconds || read->frames < 0 ||
          read->frames > ScriptLine::kMaxFrames ||
          std::abs(read->at.x) > ScriptLine::kMaxCoordinate ||
          std::abs(read->at.y) > ScriptLine::kMaxCoordinate) {
        fuzz::Broken();
      }
      continue;
    }
    const std::string shown = ScriptLine::Shown(line);
    if (error.empty() || shown.size() > 4 * ScriptLine::kShownBytes + 40)
      fuzz::Broken();
    for (const char c : shown) {
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
        fuzz::Broken();
    }
  }
  return 0;
}
