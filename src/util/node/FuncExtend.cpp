/*
 * Finds nodes by path or exact name and holds small helpers for fills, colours, strings and
 * angles. GetChildByName tries the engine's path lookup before falling back to FindDepthFirst.
 */
#include "util/node/FuncExtend.h"

#include <algorithm>
#include <cmath>

#include "engine/render/HtmlColor.h"
#include "engine/ui/Image.h"

namespace {

// Tests the nodes below `node`, not `node` itself, and finishes one child's subtree before the
// next sibling.
engine::Node* FindDepthFirst(engine::Node& node, std::string_view name) {
  for (size_t i = 0; i < node.ChildCount(); ++i) {
    engine::Node* child = node.Child(i);
    if (child->Name() == name)
      return child;
    if (engine::Node* found = FindDepthFirst(*child, name))
      return found;
  }
  return nullptr;
}

}  // namespace

engine::Node* FuncExtend::GetChildByName(engine::Node* tran, std::string_view name) {
  if (tran == nullptr)
    return nullptr;
  if (engine::Node* atPath = tran->Find(name); atPath != nullptr && !name.empty())
    return atPath;
  return FindDepthFirst(*tran, name);
}

void FuncExtend::SetFillAmountEx(engine::Image* img, float num) {
  // floor rounds downwards, so negative input wraps round to a positive fraction, where truncation
  // would leave it negative.
  if (img != nullptr)
    img->SetFillAmount(num - std::floor(num));
}

glm::vec4 FuncExtend::StringToColor(std::string_view colorName) {
  glm::vec4 color(1.0f);
  // White is set again so that nothing a failed parse may have written is returned.
  if (!engine::ParseHtmlColor(colorName, color))
    color = glm::vec4(1.0f);
  return color;
}

void FuncExtend::AppendLineEx(std::string& sb, std::string_view str) {
  sb.append(str);
  sb.append("\r\n");
}

std::string FuncExtend::RemoveSuffix(const std::string& str) {
  const size_t dot = str.find('.');
  // A single leading dot counts as well: ".txt" becomes "", while "a.b.c" is returned whole.
  if (dot == std::string::npos || str.find('.', dot + 1) != std::string::npos)
    return str;
  return str.substr(0, dot);
}

void FuncExtend::RotateClampX(engine::Node& t, float degree, float min, float max) {
  glm::vec3 euler = t.LocalEulerAngles();
  float a = euler.y - degree;
  // Brings large angles to their negative equivalent before clamping. With y 350, degree 10 and
  // limits -30 to 30, 340 becomes -20 and is kept; unwrapped it would clamp to 30. `min` must not
  // exceed `max`.
  if (a > 180.0f)
    a -= 360.0f;
  euler.y = std::clamp(a, min, max);
  t.SetLocalEulerAngles(euler);
}

bool FuncExtend::Contains(const nlohmann::json& jsData, std::string_view fileId) {
  return jsData.is_object() && jsData.contains(fileId);
}
