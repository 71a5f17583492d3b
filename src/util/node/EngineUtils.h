#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class Node;
}

// Node and parsing helpers of the widget facade.
class EngineUtils {
 public:
  static constexpr int COLOR_INDEX_R = 0;
  static constexpr int COLOR_INDEX_G = 1;
  static constexpr int COLOR_INDEX_B = 2;
  static constexpr int COLOR_INDEX_A = 3;

  // Moves `child` under `parent` with local placement reset and the parent's layer; the child
  // unchanged when either is missing.
  static engine::Node* AddChild(engine::Node* parent, engine::Node* child);
  // Scale 1, no rotation, position zero (the anchored position of an interface node).
  static void ResetTransform(engine::Node* go);
  // `targetParent` when it lies above `current`, else nullptr.
  static engine::Node* FindParent(engine::Node* current, const engine::Node* targetParent);
  static engine::Node* SearchHierarchy(engine::Node* current, std::string_view name,
                                       bool ignoreCase = false);
  // The first direct child whose name contains `childName`, else the same search in each child,
  // `depth` levels down at most.
  static engine::Node* GetChildByName(engine::Node* parentTran, std::string_view childName,
                                      int depth);
  // Depth first: the first child whose name contains `contains` and that is active in the
  // hierarchy (any, with containsInactive).
  static engine::Node* FindChildContainsString(engine::Node* parent, std::string_view contains,
                                               bool containsInactive);
  static void SetActiveSelf(engine::Node* go, bool state);
  // Activating also activates every inactive ancestor first.
  static void SetActiveInHierarchy(engine::Node* go, bool state);
  static bool GetActive(const engine::Node* go);
  // Stops at a node that already has `layer` (its children are not visited).
  static void SetLayer(engine::Node* trans, int layer, bool recursive = true, int depth = 1 << 20);

  // 0 when it does not parse.
  static int ParseInt(std::string_view str);
  // r, g, b in 0..255 (alpha 1); nothing with fewer than 3 entries.
  static std::optional<glm::vec4> ParseColor(const std::vector<int>* param);
  // r, g, b, a in 0..255; nothing with fewer than 4 entries.
  static std::optional<glm::vec4> ParseColorWithAlpha(const std::vector<int>* param);
  // "r|g|b" in 0..255 (a part that does not parse counts 0); white for fewer than 3 parts.
  static glm::vec4 ParseColor(std::string_view color);
  template <class... Args>
  static void RunAction(const std::function<void(Args...)>& action, Args... args) {
    if (action)
      action(args...);
  }
};
