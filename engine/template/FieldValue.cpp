#include "engine/template/FieldValue.h"

#include <cstdlib>

namespace engine {

Node* TemplateContext::Resolve(std::string_view path) {
  if (path.empty() || path == ".")
    return &root_;
  return root_.Find(path);
}

std::string TemplateContext::RunDeferred() {
  for (auto& fixup : deferred_) {
    std::string error = fixup();
    if (!error.empty())
      return error;
  }
  deferred_.clear();
  return {};
}

bool ParseColor(const nlohmann::json& value, glm::vec4& out) {
  if (value.is_array()) {
    if (value.size() < 3 || value.size() > 4)
      return false;
    glm::vec4 color(1.0f);
    for (size_t i = 0; i < value.size(); ++i) {
      if (!value[i].is_number())
        return false;
      color[static_cast<int>(i)] = value[i].get<float>();
    }
    out = color;
    return true;
  }
  if (!value.is_string())
    return false;
  const std::string text = value.get<std::string>();
  if (text.size() != 7 && text.size() != 9)
    return false;
  if (text[0] != '#')
    return false;
  glm::vec4 color(1.0f);
  for (size_t i = 1, channel = 0; i < text.size(); i += 2, ++channel) {
    char* end = nullptr;
    const std::string pair = text.substr(i, 2);
    const long byte = std::strtol(pair.c_str(), &end, 16);
    if (end != pair.c_str() + 2)
      return false;
    color[static_cast<int>(channel)] = static_cast<float>(byte) / 255.0f;
  }
  out = color;
  return true;
}

}  // namespace engine
