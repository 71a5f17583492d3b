/*
 * Draws a label whose tagged spans are coloured from top to bottom, optionally with an offset copy
 * as a shadow. TryPreaseGradient strips the gradient tags into showText and records a
 * GradientConfig for each usable span, its range counted in mesh vertices. PopulateMesh later has
 * Label build the glyph quads, then walks them in step with that list and recolours those in
 * range. tempValue and parsedRichText hold what was last parsed, so a change of either leads to a
 * new parse.
 */
#include "widgets/KvGradientText.h"

#include "engine/log/Log.h"
#include "engine/render/HtmlColor.h"
#include "engine/render/TextLayout.h"
#include "util/pool/ListPool.h"
#include "util/text/StringUtil.h"

namespace {

constexpr std::string_view kOpen = "<gradient";
constexpr std::string_view kClose = "</gradient>";
const glm::vec4 kOpaqueBlack{0.0f, 0.0f, 0.0f, 1.0f};

// An opening tag at `at`: "<gradient" followed by a space or the tag's end.
bool IsOpenTag(std::string_view text, size_t at) {
  if (text.substr(at, kOpen.size()) != kOpen)
    return false;
  // The next character decides: "<gradients>" stays ordinary text, and so does a "<gradient" that
  // ends the text.
  const size_t next = at + kOpen.size();
  return next < text.size() && (text[next] == ' ' || text[next] == '>');
}

size_t FindOpenTag(std::string_view text, size_t from) {
  for (size_t at = text.find(kOpen, from); at != std::string_view::npos;
       at = text.find(kOpen, at + 1)) {
    if (IsOpenTag(text, at))
      return at;
  }
  return std::string_view::npos;
}

// Appends plain text with any stray closing tag taken out.
void AppendPlain(std::string& out, std::string_view text) {
  for (size_t close = text.find(kClose); close != std::string_view::npos;
       close = text.find(kClose)) {
    out.append(text.substr(0, close));
    text.remove_prefix(close + kClose.size());
  }
  out.append(text);
}

// Appends the text of a nested run from its first opening tag, all gradient tags taken out;
// returns where the run ends (after the closing tag that balances it, or the text's end).
size_t AppendNestedRun(std::string& out, std::string_view text, size_t open) {
  // Counts the tags still open. For "<gradient a><gradient b>x</gradient>y</gradient>z" it goes 1,
  // 2, 1, 0, "xy" is appended and the returned position is that of "z".
  int depth = 0;
  size_t at = open;
  while (at < text.size()) {
    if (IsOpenTag(text, at)) {
      const size_t gt = text.find('>', at);
      if (gt == std::string_view::npos) {
        out.append(text.substr(at));
        return text.size();
      }
      ++depth;
      at = gt + 1;
    } else if (text.substr(at, kClose.size()) == kClose) {
      at += kClose.size();
      if (--depth == 0)
        return at;
    } else {
      out += text[at++];
    }
  }
  return at;
}

// Counts characters left after markup parsing, not bytes, because vertex ranges follow what is
// drawn. The colours are collected only because ParseMarkup needs somewhere to put them.
int ShownLength(std::string_view text, bool richText) {
  std::u32string shown;
  std::vector<glm::vec4> colors;
  engine::TextLayout::ParseMarkup(text, richText, glm::vec4(1.0f), shown, colors);
  return static_cast<int>(shown.size());
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
    text.remove_suffix(1);
  return text;
}

}  // namespace

KvGradientText::~KvGradientText() {
  // The list is on loan from the pool of the current game, so the label must go while that game is
  // still current: another game's pool logs an error and does not take the list.
  if (m_gradientConfigs != nullptr)
    ListPool<GradientConfig>::Release(m_gradientConfigs);
}

// Borrows the list on first use; later calls return the same one, so references to it stay good
// for the label's life.
std::vector<KvGradientText::GradientConfig>& KvGradientText::ConfigList() {
  if (m_gradientConfigs == nullptr)
    m_gradientConfigs = ListPool<GradientConfig>::Get();
  return *m_gradientConfigs;
}

const std::vector<KvGradientText::GradientConfig>& KvGradientText::Configs() {
  return ConfigList();
}

bool KvGradientText::CheckGradient() const {
  return Text() != tempValue || RichText() != parsedRichText;
}

void KvGradientText::OnEnable() {
  // The first test covers a text that was never parsed yet already equals tempValue, which
  // CheckGradient alone would miss.
  if ((!gradientChecked && !Text().empty()) || CheckGradient())
    TryPreaseGradient(Text());
  Label::OnEnable();
}

void KvGradientText::SetLayoutDirty() {
  // Every change of the text or its settings comes through here, so the shown text follows.
  if (CheckGradient())
    TryPreaseGradient(Text());
  Label::SetLayoutDirty();
}

// Reads space-separated key=value pieces into one config. Pieces without exactly one "=" and
// unknown keys are skipped, so "top = red" sets nothing. The config is added even when no piece
// was usable, and the span then keeps the default colours.
void KvGradientText::AddConfig(std::string_view param, int offset, int length) {
  GradientConfig config;
  std::string_view rest = Trim(param);
  while (!rest.empty()) {
    const size_t space = rest.find(' ');
    const std::string_view piece = rest.substr(0, space);
    rest = space == std::string_view::npos ? std::string_view{} : rest.substr(space + 1);
    const size_t equals = piece.find('=');
    if (equals == std::string_view::npos || piece.find('=', equals + 1) != std::string_view::npos)
      continue;
    const std::string_view key = piece.substr(0, equals);
    const std::string_view value = piece.substr(equals + 1);
    glm::vec4* colour = key == "top"      ? &config.fromColor
                        : key == "bottom" ? &config.toColor
                        : key == "effect" ? &config.effectColor
                                          : nullptr;
    if (colour != nullptr) {
      if (!engine::ParseHtmlColor(value, *colour)) {
        *colour = kOpaqueBlack;
        engine::Log::Warning("KvGradientText on " + GetNode().Name() + ": \"" + std::string(value) +
                             "\" is no colour; it is drawn opaque black");
      }
      // An effect casts its shadow whatever its colour reads as.
      config.shadow = config.shadow || key == "effect";
    } else if (key == "distance") {
      const size_t comma = value.find(',');
      if (comma != std::string_view::npos && value.find(',', comma + 1) == std::string_view::npos) {
        // Whole numbers only: ToInt turns a part it cannot read into 0, so "1.5,2" gives (0, 2).
        config.distance = glm::vec2(StringUtil::ToInt(value.substr(0, comma)),
                                    StringUtil::ToInt(value.substr(comma + 1)));
      }
    }
  }
  // Four vertices to a shown character: offset 2 and length 3 give the range 8 up to, not
  // including, 20. This holds only while Label's mesh has one quad for each shown character, in
  // order.
  config.startIndex = 4 * offset;
  config.endIndex = 4 * (offset + length);
  ConfigList().push_back(config);
}

void KvGradientText::TryPreaseGradient(const std::string& str) {
  // The remembered inputs are set before any return, so a text without gradients is not parsed
  // again on every layout change.
  gradientApply = false;
  gradientChecked = true;
  tempValue = str;
  parsedRichText = RichText();
  std::vector<GradientConfig>& configs = ConfigList();
  configs.clear();
  const std::string_view text = str;
  // With rich text off the tags are shown literally; with no tag at all there is nothing to strip.
  if (!RichText() || (FindOpenTag(text, 0) == std::string_view::npos &&
                      text.find(kClose) == std::string_view::npos)) {
    showText = str;
    return;
  }
  std::string builder;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t open = FindOpenTag(text, pos);
    if (open == std::string_view::npos) {
      AppendPlain(builder, text.substr(pos));
      break;
    }
    AppendPlain(builder, text.substr(pos, open - pos));
    const size_t gt = text.find('>', open);
    if (gt == std::string_view::npos) {
      // Not a tag at all: it never ends.
      builder.append(text.substr(open));
      break;
    }
    const size_t close = text.find(kClose, gt + 1);
    const size_t inner = FindOpenTag(text, gt + 1);
    if (close == std::string_view::npos) {
      // Unclosed: the tag goes, its text stays plain.
      pos = gt + 1;
      continue;
    }
    // Another opening tag before the first closing one means nesting, which gets no gradient: the
    // whole run becomes plain text.
    if (inner != std::string_view::npos && inner < close) {
      pos = AppendNestedRun(builder, text, open);
      continue;
    }
    const std::string_view spanText = text.substr(gt + 1, close - gt - 1);
    const std::string_view param = text.substr(open + kOpen.size(), gt - open - kOpen.size());
    // Measured on the output built so far, so gradient tags already removed and other markup do
    // not shift the range. "ab<gradient top=red>cde</gradient>" gives offset 2 and length 3.
    const int offset = ShownLength(builder, true);
    if (spanText.empty() || Trim(param).empty()) {
      AppendPlain(builder, spanText);
    } else {
      AddConfig(param, offset, ShownLength(spanText, true));
      builder.append(spanText);
    }
    pos = close + kClose.size();
  }
  // AddConfig pushes into this same list, so it is empty when no span was usable and PopulateMesh
  // then leaves the drawing to Label.
  gradientApply = !configs.empty();
  showText = builder;
}

// Step 0 loads the config at the current index, step 1 moves to the next. Past the last one the
// old range stays loaded, which is why IsGradient checks the index as well.
void KvGradientText::BeginGradient(int step) {
  gradientIndex += step;
  if (gradientApply && gradientIndex < static_cast<int>(ConfigList().size())) {
    curConfig = ConfigList()[static_cast<size_t>(gradientIndex)];
    sheckIndex1 = curConfig.startIndex;
    sheckIndex2 = curConfig.endIndex;
  }
}

bool KvGradientText::IsGradient(int index) const {
  return gradientApply && m_gradientConfigs != nullptr &&
         gradientIndex < static_cast<int>(m_gradientConfigs->size()) && index >= sheckIndex1 &&
         index < sheckIndex2;
}

glm::vec4 KvGradientText::GetGradientColor(int index) const {
  // Corners 0 and 1 of each quad take the "top" colour, 2 and 3 the "bottom" one; interpolation
  // across the quad makes the blend.
  return index % 4 < 2 ? curConfig.fromColor : curConfig.toColor;
}

void KvGradientText::PopulateMesh(engine::Mesh& mesh) {
  if (!gradientApply) {
    Label::PopulateMesh(mesh);
    return;
  }
  glyphs_.Clear();
  Label::PopulateMesh(glyphs_);
  // Room for the largest case, in which every glyph also has a shadow quad.
  mesh.vertices.reserve(glyphs_.vertices.size() * 2);
  mesh.indices.reserve(glyphs_.indices.size() * 2);
  gradientIndex = 0;
  BeginGradient(0);
  // Drops vertices that do not fill a whole quad.
  const int count = static_cast<int>(glyphs_.vertices.size() - glyphs_.vertices.size() % 4);
  for (int i = 0; i < count; ++i) {
    const int corner = i % 4;
    m_TempVerts[corner] = glyphs_.vertices[static_cast<size_t>(i)];
    bool shadowed = false;
    if (IsGradient(i)) {
      m_TempVerts[corner].color = GetGradientColor(i);
      // Copied to a local because BeginGradient below may replace curConfig before the quad is
      // added. Ranges start and end on multiples of 4, so corner 3 speaks for the whole quad.
      shadowed = curConfig.shadow;
      if (shadowed) {
        m_TempEffectVerts[corner] = m_TempVerts[corner];
        m_TempEffectVerts[corner].position += curConfig.distance;
        m_TempEffectVerts[corner].color = curConfig.effectColor;
      }
      // Moves on after the last vertex of a span, so a span that follows directly is already
      // loaded for the next quad.
      if (i + 1 == sheckIndex2)
        BeginGradient(1);
    }
    if (corner != 3)
      continue;
    // The shadow goes in first so that the glyph, later in the index order, is drawn over it.
    if (shadowed) {
      mesh.AddQuad(m_TempEffectVerts[0], m_TempEffectVerts[1], m_TempEffectVerts[2],
                   m_TempEffectVerts[3]);
    }
    mesh.AddQuad(m_TempVerts[0], m_TempVerts[1], m_TempVerts[2], m_TempVerts[3]);
  }
}
