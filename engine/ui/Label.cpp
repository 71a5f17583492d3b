/*
 * Lays text out on demand and turns the placed characters into quads. Setters only mark the layout
 * dirty; the first measurement or draw afterwards runs the layout and caches it, along with the
 * size, colour and font atlas generation it was made for. Measuring and mesh building share that
 * cache.
 */
#include "engine/ui/Label.h"

#include "engine/object/Node.h"
#include "engine/render/Font.h"

namespace engine {

void Label::SetText(std::string text) {
  if (text == text_)
    return;
  text_ = std::move(text);
  SetLayoutDirty();
}

void Label::SetFontSize(int size) {
  settings_.fontSize = size;
  SetLayoutDirty();
}

void Label::SetBold(bool bold) {
  settings_.bold = bold;
  SetLayoutDirty();
}

void Label::SetAlignment(TextAnchor alignment) {
  settings_.alignment = alignment;
  SetLayoutDirty();
}

void Label::SetRichText(bool rich) {
  settings_.richText = rich;
  SetLayoutDirty();
}

void Label::SetWrap(bool wrap) {
  settings_.wrap = wrap;
  SetLayoutDirty();
}

void Label::SetTruncate(bool truncate) {
  settings_.truncate = truncate;
  SetLayoutDirty();
}

void Label::SetLineSpacing(float spacing) {
  settings_.lineSpacing = spacing;
  SetLayoutDirty();
}

void Label::SetLayoutDirty() {
  // Set before the base runs the handlers, so a handler that measures the label gets the new
  // layout.
  layoutDirty_ = true;
  SetVerticesDirty();
  Graphic::SetLayoutDirty();
}

const TextLayoutResult& Label::Layout() {
  const Rect rect = GetNode().LocalRect();
  const glm::vec2 size(rect.w, rect.h);
  // Colour counts because each placed character carries its own; size is compared here too, so
  // measuring does not wait for LateUpdate to notice a resize.
  if (layoutDirty_ || size != layoutSize_ || Color() != layoutColor_ ||
      layoutGeneration_ != Font::AtlasGeneration()) {
    settings_.color = Color();
    TextLayout::Layout(TextToLayout(), settings_, rect, layout_);
    layoutDirty_ = false;
    layoutSize_ = size;
    layoutColor_ = Color();
    // Read after the layout: if laying out moved the generation on, an earlier reading would force
    // a needless second pass.
    layoutGeneration_ = Font::AtlasGeneration();
  }
  return layout_;
}

float Label::PreferredWidth() {
  return Layout().preferredWidth;
}

float Label::PreferredHeight() {
  return Layout().preferredHeight;
}

std::string Label::ShownText() const {
  std::u32string shown;
  std::vector<glm::vec4> colors;
  TextLayout::ParseMarkup(TextToLayout(), settings_.richText, Color(), shown, colors);
  return TextLayout::EncodeUtf8(shown);
}

std::shared_ptr<Texture> Label::MainTexture() const {
  // Comes from the last layout, so bring the mesh up to date before asking for the texture.
  return layout_.page;
}

void Label::Describe(ComponentFacts& facts) const {
  facts.text = text_;
}

bool Label::NeedsRebuild() const {
  // A new atlas generation can leave the old texture coordinates pointing at other glyphs, even if
  // the label itself did not change.
  return layoutDirty_ || layoutGeneration_ != Font::AtlasGeneration();
}

void Label::PopulateMesh(Mesh& mesh) {
  const TextLayoutResult& layout = Layout();
  // Ten characters reserve 40 vertices and 60 indices. The loop skips no character, which keeps
  // the vertex positions predictable for mesh modifiers.
  mesh.vertices.reserve(layout.chars.size() * 4);
  mesh.indices.reserve(layout.chars.size() * 6);
  for (const PlacedChar& c : layout.chars) {
    mesh.AddQuad({{c.min.x, c.max.y}, c.color, {c.uv.x, c.uv.y}},
                 {{c.max.x, c.max.y}, c.color, {c.uv.z, c.uv.y}},
                 {{c.max.x, c.min.y}, c.color, {c.uv.z, c.uv.w}},
                 {{c.min.x, c.min.y}, c.color, {c.uv.x, c.uv.w}});
  }
}

}  // namespace engine
