#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "engine/tween/Tween.h"

namespace engine {

// What stands in for the characters not typed in yet.
enum class ScrambleMode {
  None,       // nothing: the text grows
  All,        // random letters and digits
  Uppercase,  // random A-Z
  Lowercase,  // random a-z
  Numerals,   // random 0-9
};

// The first `visible` characters (UTF-8 code points) of `text`, then one scramble character for
// each character still hidden. With richText, mark-up tags such as <color=#f00> are kept whole,
// count as no characters, and the tags left open by the cut are closed, so the result is
// well-formed mark-up.
std::string TypedText(std::string_view text, size_t visible, bool richText, ScrambleMode scramble);
// The number of characters of `text` that TypedText counts.
size_t TypedLength(std::string_view text, bool richText);

// Types a text in over the duration, from empty to whole, through a text setter (a label's).
class TextTween final : public TweenOf<TextTween> {
 public:
  using Setter = std::function<void(const std::string&)>;

  TextTween(Setter setter, std::string text, float duration, ScrambleMode scramble, bool richText);

  // Types this text instead, keeping the tween's place in time.
  TextTween& ChangeEndValue(std::string text);
  const std::string& EndValue() const { return text_; }

 private:
  void Startup() override {}
  void Apply(float t) override;

  Setter setter_;
  std::string text_;
  size_t length_ = 0;
  ScrambleMode scramble_ = ScrambleMode::None;
  bool richText_ = true;
};

}  // namespace engine
