#include "engine/tween/TextTween.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "engine/app/Context.h"

namespace engine {

// The running app's scramble characters, as a part of its context.
struct ScrambleStream {
  std::minstd_rand stream{12345};
};

namespace {

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The length of the mark-up tag at the start of `text` ("<b>", "</color>", "<size=40>"), or 0
// when `text` does not start with one.
size_t TagLength(std::string_view text) {
  if (text.size() < 3 || text[0] != '<')
    return 0;
  const size_t nameStart = text[1] == '/' ? 2 : 1;
  if (nameStart >= text.size() || !IsLetter(text[nameStart]))
    return 0;
  const size_t end = text.find_first_of("<>\n", nameStart);
  return end != std::string_view::npos && text[end] == '>' ? end + 1 : 0;
}

// The tag's name: "color" for "<color=#f00>" and for "</color>".
std::string_view TagName(std::string_view tag) {
  const size_t start = tag[1] == '/' ? 2 : 1;
  size_t end = start;
  while (end < tag.size() && IsLetter(tag[end]))
    ++end;
  return tag.substr(start, end - start);
}

// The bytes of the UTF-8 character that `lead` starts (1 for a stray byte).
size_t CharLength(unsigned char lead) {
  if ((lead & 0xE0) == 0xC0)
    return 2;
  if ((lead & 0xF0) == 0xE0)
    return 3;
  if ((lead & 0xF8) == 0xF0)
    return 4;
  return 1;
}

// Calls visit(piece, isTag) for each character and, with richText, each tag of `text`.
template <class Visit>
void ForEachPiece(std::string_view text, bool richText, Visit visit) {
  size_t i = 0;
  while (i < text.size()) {
    const size_t tag = richText ? TagLength(text.substr(i)) : 0;
    const size_t length =
        tag > 0 ? tag : std::min(CharLength(static_cast<unsigned char>(text[i])), text.size() - i);
    visit(text.substr(i, length), tag > 0);
    i += length;
  }
}

std::string_view ScrambleCharacters(ScrambleMode mode) {
  switch (mode) {
    case ScrambleMode::None:
      return {};
    case ScrambleMode::All:
      return "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    case ScrambleMode::Uppercase:
      return "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    case ScrambleMode::Lowercase:
      return "abcdefghijklmnopqrstuvwxyz";
    case ScrambleMode::Numerals:
      return "0123456789";
  }
  return {};
}

}  // namespace

size_t TypedLength(std::string_view text, bool richText) {
  size_t count = 0;
  ForEachPiece(text, richText, [&count](std::string_view, bool isTag) {
    if (!isTag)
      ++count;
  });
  return count;
}

std::string TypedText(std::string_view text, size_t visible, bool richText, ScrambleMode scramble) {
  std::string out;
  std::vector<std::string_view> open;
  size_t shown = 0;
  size_t hidden = 0;
  ForEachPiece(text, richText, [&](std::string_view piece, bool isTag) {
    if (shown >= visible) {
      hidden += isTag ? 0 : 1;
      return;
    }
    out += piece;
    if (!isTag) {
      ++shown;
    } else if (piece[1] != '/') {
      open.push_back(TagName(piece));
    } else if (auto it = std::find(open.rbegin(), open.rend(), TagName(piece)); it != open.rend()) {
      open.erase(std::next(it).base());
    }
  });
  if (hidden == 0)
    return std::string(text);
  for (auto it = open.rbegin(); it != open.rend(); ++it) {
    out += "</";
    out += *it;
    out += '>';
  }
  const std::string_view characters = ScrambleCharacters(scramble);
  if (!characters.empty()) {
    // Its own stream, one per app: a cosmetic effect must not shift the game's seeded random
    // sequence.
    Context& context = Context::Running();
    std::minstd_rand& stream = context.Make(context.scramble).stream;
    std::uniform_int_distribution<size_t> pick(0, characters.size() - 1);
    for (size_t i = 0; i < hidden; ++i)
      out += characters[pick(stream)];
  }
  return out;
}

TextTween::TextTween(Setter setter, std::string text, float duration, ScrambleMode scramble,
                     bool richText)
    : TweenOf(duration),
      setter_(std::move(setter)),
      text_(std::move(text)),
      length_(TypedLength(text_, richText)),
      scramble_(scramble),
      richText_(richText) {}

TextTween& TextTween::ChangeEndValue(std::string text) {
  text_ = std::move(text);
  length_ = TypedLength(text_, richText_);
  return *this;
}

void TextTween::Apply(float t) {
  const auto visible = static_cast<size_t>(std::floor(t * static_cast<float>(length_)));
  setter_(TypedText(text_, visible, richText_, scramble_));
}

}  // namespace engine
