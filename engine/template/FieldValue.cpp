/*
 * Finds nodes by path for a template build, runs its queued reference fix-ups in order, and turns
 * JSON into colours.
 */
#include "engine/template/FieldValue.h"

#include "engine/render/HtmlColor.h"

namespace engine {

Node* TemplateContext::Resolve(std::string_view path) {
  if (path.empty() || path == ".")
    return &root_;
  return root_.Find(path);
}

std::string TemplateContext::RunDeferred() {
  // An error leaves the list uncleared; the build is given up then.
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
    // Alpha starts at 1, so [1, 0, 0] gives (1, 0, 0, 1). `out` is written only once every channel
    // has been read.
    glm::vec4 color(1.0f);
    for (size_t i = 0; i < value.size(); ++i) {
      const std::optional<float> channel = JsonNumberAs<float>(value[i]);
      if (!channel)
        return false;
      color[static_cast<int>(i)] = *channel;
    }
    out = color;
    return true;
  }
  return value.is_string() && ParseHtmlColor(value.get<std::string>(), out);
}

}  // namespace engine
