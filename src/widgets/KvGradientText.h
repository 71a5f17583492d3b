#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/Label.h"

// A label that understands gradient spans in its text:
//   A<gradient top=#FF0000 bottom=#0000FF effect=#00000080 distance=2,-2>BC</gradient>D
// shows ABCD with B and C red at the top and blue at the bottom, each over a shadow moved by
// the distance. Keys: top, bottom (colours), effect (shadow colour; turns the shadow on),
// distance (two integers); a colour that does not parse is opaque black. A span that does not
// close or nests is drawn as plain text, without its tags. With rich text off the text shows as
// written.
class KvGradientText : public engine::Label {
 public:
  struct GradientConfig {
    // The span's vertices in the label's mesh (four per shown character), end exclusive.
    int startIndex = 0;
    int endIndex = 0;
    glm::vec4 fromColor{0.0f};
    glm::vec4 toColor{0.0f};
    bool shadow = false;
    glm::vec4 effectColor{0.0f};
    glm::vec2 distance{0.0f};
  };

  ~KvGradientText() override;

  const std::string& ShowText() const { return showText; }
  const std::vector<GradientConfig>& Configs();
  bool GradientApply() const { return gradientApply; }
  // Whether the text changed since it was last parsed.
  bool CheckGradient() const;

  void OnEnable() override;
  void SetLayoutDirty() override;

 protected:
  std::string_view TextToLayout() const override { return showText; }
  void PopulateMesh(engine::Mesh& mesh) override;

 private:
  void TryPreaseGradient(const std::string& str);
  // Appends the configuration of a span read from its parameters.
  void AddConfig(std::string_view param, int offset, int length);
  void BeginGradient(int step);
  bool IsGradient(int index) const;
  glm::vec4 GetGradientColor(int index) const;
  std::vector<GradientConfig>& ConfigList();

  std::vector<GradientConfig>* m_gradientConfigs = nullptr;
  bool gradientApply = false;
  bool gradientChecked = false;
  bool parsedRichText = false;
  std::string showText;
  std::string tempValue;
  int gradientIndex = 0;
  GradientConfig curConfig;
  int sheckIndex1 = 0;
  int sheckIndex2 = 0;
  engine::Vertex m_TempVerts[4];
  engine::Vertex m_TempEffectVerts[4];
  engine::Mesh glyphs_;
};
