#pragma once

#include <string>
#include <string_view>

#include "engine/render/TextLayout.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A text in the node's rectangle. With rich text on, <color=#RRGGBB[AA]>...</color> (or a colour
// name) colours a span; tags nest. The mesh has one quad (TL, TR, BR, BL) per code point of the
// shown text in text order, so effects can find a character's vertices at 4 x its index; a
// character that draws nothing (space, line break, hidden line) has an empty quad at its pen.
class Label : public Graphic {
 public:
  const std::string& Text() const { return text_; }
  void SetText(std::string text);
  int FontSize() const { return settings_.fontSize; }
  void SetFontSize(int size);
  bool Bold() const { return settings_.bold; }
  void SetBold(bool bold);
  TextAnchor Alignment() const { return settings_.alignment; }
  void SetAlignment(TextAnchor alignment);
  bool RichText() const { return settings_.richText; }
  void SetRichText(bool rich);
  // Break lines at the rectangle's width (else lines run past it).
  bool Wrap() const { return settings_.wrap; }
  void SetWrap(bool wrap);
  // Hide the lines that do not fit the rectangle's height (else they run past it).
  bool Truncate() const { return settings_.truncate; }
  void SetTruncate(bool truncate);
  float LineSpacing() const { return settings_.lineSpacing; }
  void SetLineSpacing(float spacing);

  // The width of the longest line without wrapping, and the height of the text as wrapped at
  // the rectangle's current width.
  float PreferredWidth();
  float PreferredHeight();
  // The text without its mark-up.
  std::string ShownText() const;

  // Lays the text out again before it is next measured or drawn.
  void SetLayoutDirty() override;
  std::shared_ptr<Texture> MainTexture() const override;
  void Describe(ComponentFacts& facts) const override;

 protected:
  void PopulateMesh(Mesh& mesh) override;
  bool NeedsRebuild() const override;
  // What is laid out; a label with a mark-up of its own gives its shown text here and calls
  // SetLayoutDirty when it changes.
  virtual std::string_view TextToLayout() const { return text_; }
  const TextLayoutResult& Layout();

 private:
  std::string text_;
  TextSettings settings_;
  TextLayoutResult layout_;
  bool layoutDirty_ = true;
  glm::vec2 layoutSize_{-1.0f};
  glm::vec4 layoutColor_{-1.0f};
  uint64_t layoutGeneration_ = 0;
};

}  // namespace engine
