/*
 * Turns a UTF-8 string with optional colour tags into one placed box per shown code point. Layout
 * runs the whole path: mark-up is decoded into code points and colours, the font supplies glyphs
 * from one page, lines are cut as index ranges, and each line is then placed by the anchor. The
 * text, colours, advances, glyphs and output characters all share one index, so nothing may be
 * inserted or dropped after the mark-up is parsed. y grows upwards, so later lines lie at smaller
 * y.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Font.h"
#include "engine/render/HtmlColor.h"

namespace engine {
namespace {

// Matched exactly, case included; any other spelling is shown as text.
constexpr std::u32string_view kOpenTag = U"<color=";
constexpr std::u32string_view kCloseTag = U"</color>";

// Punctuation inside these blocks counts too, such as U+3002, so a line may also break before it.
bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

// A range of indices into the shown text. Trailing spaces stay inside the range, though `width`
// leaves them out.
struct Line {
  size_t begin = 0;
  size_t end = 0;  // exclusive; the line break itself is not part of the line
  float width = 0;
};

// Width of chars [begin, end) without the trailing blanks.
float WidthOf(const std::vector<float>& advances, const std::u32string& text, size_t begin,
              size_t end) {
  // Without this, spaces at a line's end would shift centred and right-aligned text to the left. A
  // line of blanks has width 0.
  while (end > begin && (text[end - 1] == U' ' || text[end - 1] == U'\n'))
    --end;
  float width = 0;
  for (size_t i = begin; i < end; ++i)
    width += advances[i];
  return width;
}

// Greedy, in one pass. With `maxWidth` 0 or less only line breaks cut. There is at least one line,
// even for empty text, and a final line break leaves an empty last line: "a\n" gives [0, 1) and
// [2, 2).
void BreakLines(const std::u32string& text, const std::vector<float>& advances, float maxWidth,
                std::vector<Line>& lines) {
  lines.clear();
  size_t begin = 0;
  size_t lastBreak = 0;  // a position the current line may end before; 0 = none
  float width = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (c == U'\n') {
      lines.push_back({begin, i, WidthOf(advances, text, begin, i)});
      begin = i + 1;
      lastBreak = 0;
      width = 0;
      continue;
    }
    if (IsCjk(c) && i > begin)
      lastBreak = i;
    width += advances[i];
    // The 0.01 absorbs rounding in the summed advances. Spaces may hang over the edge, and `i >
    // begin` gives a character wider than the limit its own line instead of cutting an empty one.
    if (maxWidth > 0 && c != U' ' && width > maxWidth + 0.01f && i > begin) {
      // With advances of 10 and a limit of 45, "ab cd" overflows at d (50) and is cut at 3, after
      // the space. Without a break position, as in "abcde", the cut falls right before the
      // character that overflowed.
      const size_t cut = lastBreak > begin ? lastBreak : i;
      lines.push_back({begin, cut, WidthOf(advances, text, begin, cut)});
      begin = cut;
      lastBreak = 0;
      width = 0;
      // Characters from the cut up to `i` move to the new line, so their widths are summed again;
      // in "ab cd" that is c and d, 20.
      for (size_t j = begin; j <= i; ++j)
        width += advances[j];
    }
    // The break lies after the space, which keeps the space on the line it ends.
    if (c == U' ')
      lastBreak = i + 1;
  }
  lines.push_back({begin, text.size(), WidthOf(advances, text, begin, text.size())});
}

}  // namespace

std::u32string TextLayout::DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const size_t extra = lead < 0x80             ? 0
                         : (lead & 0xE0) == 0xC0 ? 1
                         : (lead & 0xF0) == 0xE0 ? 2
                                                 : 3;
    // The mask keeps the lead byte's payload bits. E4 B8 AD has two extra bytes: 0x4, then 0x138,
    // then 0x4E2D.
    char32_t c = lead & (extra == 0 ? 0x7F : 0x3F >> extra);
    // Refuses a continuation byte in lead position, leads from 0xF8 up, and a sequence running
    // past the end; the last test keeps the reads below inside the text.
    bool ok = (lead & 0xC0) != 0x80 && (lead & 0xF8) != 0xF8 && i + extra < text.size();
    for (size_t k = 1; ok && k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      ok = (next & 0xC0) == 0x80;
      c = c << 6 | (next & 0x3F);
    }
    // A broken sequence shows one replacement character per bad byte.
    out.push_back(ok ? c : U'\uFFFD');
    i += ok ? extra + 1 : 1;
  }
  return out;
}

// Each branch takes what fits its payload of 7, 11, 16 or 21 bits: U+00E9 becomes C3 A9.
std::string TextLayout::EncodeUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// Both outputs are replaced and end up equally long. A tag whose colour cannot be read is shown as
// text, and so is a closing tag while no colour is open.
void TextLayout::ParseMarkup(std::string_view text, bool richText, glm::vec4 baseColor,
                             std::u32string& shown, std::vector<glm::vec4>& colors) {
  const std::u32string source = DecodeUtf8(text);
  shown.clear();
  colors.clear();
  std::vector<glm::vec4> stack;
  for (size_t i = 0; i < source.size();) {
    const std::u32string_view rest = std::u32string_view(source).substr(i);
    if (richText && rest.starts_with(kOpenTag)) {
      const size_t close = rest.find(U'>');
      // Without a '>', `close` is npos and substr stops at the end of the text; the value is then
      // rejected by the npos test below.
      std::u32string_view value = rest.substr(kOpenTag.size(), close - kOpenTag.size());
      if (value.size() >= 2 && value.front() == U'"' && value.back() == U'"')
        value = value.substr(1, value.size() - 2);
      glm::vec4 color(0.0f);
      if (close != std::u32string_view::npos && ParseHtmlColor(EncodeUtf8(value), color)) {
        stack.push_back(color);
        i += close + 1;
        continue;
      }
    }
    if (richText && !stack.empty() && rest.starts_with(kCloseTag)) {
      stack.pop_back();
      i += kCloseTag.size();
      continue;
    }
    shown.push_back(source[i]);
    // The innermost open colour replaces the base colour; the two are not mixed.
    colors.push_back(stack.empty() ? baseColor : stack.back());
    ++i;
  }
}

void TextLayout::Layout(std::string_view text, const TextSettings& settings, const Rect& rect,
                        TextLayoutResult& out) {
  std::u32string shown;
  std::vector<glm::vec4> colors;
  ParseMarkup(text, settings.richText, settings.color, shown, colors);
  // Resets each character, so a reused result keeps no boxes or drawn flags from an earlier text.
  // Code points and colours are filled in even when there is no font.
  out.chars.assign(shown.size(), PlacedChar{});
  for (size_t i = 0; i < shown.size(); ++i) {
    out.chars[i].codePoint = shown[i];
    out.chars[i].color = colors[i];
  }
  out.preferredWidth = out.preferredHeight = 0;
  out.lineCount = 0;
  out.page = nullptr;
  Font* font = Font::Get(settings.fontSize, settings.bold);
  if (font == nullptr || shown.empty())
    return;

  // All glyphs of a text come from one page. When that page fills up while glyphs are fetched,
  // or pages grow or go, fetch again on the page the glyphs went to.
  std::vector<float> advances(shown.size());
  std::vector<Glyph> glyphs(shown.size());
  // Only a first guess: a drawn glyph from another page moves the whole text to that page and
  // starts a new pass.
  uint64_t page = Font::NewestPage();
  // A pass stands only if all its drawn glyphs share `page` and the generation did not change
  // meanwhile. The cap ends the search for a text no single page can hold.
  for (int attempt = 0; attempt < 4; ++attempt) {
    const uint64_t generation = Font::AtlasGeneration();
    bool onePage = true;
    for (size_t i = 0; i < shown.size() && onePage; ++i) {
      glyphs[i] = shown[i] == U'\n' ? Glyph{} : font->GetGlyph(shown[i], page);
      advances[i] = glyphs[i].advance;
      if (glyphs[i].drawn && glyphs[i].page != page) {
        page = glyphs[i].page;
        onePage = false;
      }
    }
    if (onePage && generation == Font::AtlasGeneration())
      break;
  }
  // A text larger than a page shows what the last page holds.
  for (Glyph& glyph : glyphs)
    glyph.drawn = glyph.drawn && glyph.page == page;
  out.page = Font::PageTexture(page);

  std::vector<Line> lines;
  // Measured without a limit first, because the preferred width ignores wrapping; the wrapped
  // lines then replace these.
  BreakLines(shown, advances, 0, lines);
  for (const Line& line : lines)
    out.preferredWidth = std::max(out.preferredWidth, line.width);
  if (settings.wrap && rect.w > 0)
    BreakLines(shown, advances, rect.w, lines);

  const float lineHeight = font->LineHeight() * settings.lineSpacing;
  out.lineCount = static_cast<int>(lines.size());
  out.preferredHeight = lineHeight * static_cast<float>(lines.size());

  // The enum counts row by row in threes: MiddleRight is 5, so column 2 and row 1.
  const int anchor = static_cast<int>(settings.alignment);
  const int column = anchor % 3;
  const int row = anchor / 3;
  // Top edge of the first line. For a rectangle from 0 to 100 and two lines of 20 it is 100, 70 or
  // 40.
  const float top = row == 0   ? rect.y + rect.h
                    : row == 1 ? rect.y + (rect.h + out.preferredHeight) / 2
                               : rect.y + out.preferredHeight;
  for (size_t l = 0; l < lines.size(); ++l) {
    const Line& line = lines[l];
    const float lineTop = top - lineHeight * static_cast<float>(l);
    // Half a unit of slack: with the rectangle's bottom at 0, a line reaching down to -0.4 still
    // shows and one at -0.6 does not.
    const bool hidden = settings.truncate && lineTop - lineHeight < rect.y - 0.5f;
    const float baseline = std::round(lineTop - font->Ascent());
    float pen = column == 0   ? rect.x
                : column == 1 ? rect.x + (rect.w - line.width) / 2
                              : rect.x + rect.w - line.width;
    pen = std::round(pen);
    for (size_t i = line.begin; i < line.end; ++i) {
      PlacedChar& placed = out.chars[i];
      const Glyph& glyph = glyphs[i];
      // Undrawn characters get an empty box at the pen, so they still have a position.
      placed.min = placed.max = {pen, baseline};
      if (glyph.drawn && !hidden) {
        placed.drawn = true;
        // The bearing reaches from the baseline up to the glyph's top: bearing 18 and height 22
        // span -4 to 18.
        placed.min = {pen + glyph.bearing.x, baseline + glyph.bearing.y - glyph.size.y};
        placed.max = {pen + glyph.bearing.x + glyph.size.x, baseline + glyph.bearing.y};
        placed.uv = glyph.uv;
      }
      pen += advances[i];
    }
    // The break between lines sits at the end of the line it ends.
    for (size_t i = line.end; i < shown.size() && (l + 1 == lines.size() || i < lines[l + 1].begin);
         ++i)
      out.chars[i].min = out.chars[i].max = {pen, baseline};
  }
}

}  // namespace engine
