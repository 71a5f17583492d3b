/*
 * Works on the node tree through parent and child links, and turns text or integer lists into
 * colours. The searches and the recursive layer change call themselves on each child, and the
 * activation helpers build on SetActiveSelf. Nothing is kept between calls, and a null node is
 * accepted throughout.
 */
#include "util/node/EngineUtils.h"

#include <string>

#include "engine/object/Node.h"
#include "util/node/FuncExtend.h"
#include "util/text/StringUtil.h"

engine::Node* EngineUtils::AddChild(engine::Node* parent, engine::Node* child) {
  if (parent == nullptr || child == nullptr)
    return child;
  child->SetParent(parent);
  // Comes after SetParent, so that the placement being reset is the one relative to the new
  // parent.
  child->ResetLocalPlacement();
  child->SetLayer(parent->Layer());
  return child;
}

void EngineUtils::ResetTransform(engine::Node* go) {
  if (go != nullptr)
    go->ResetLocalPlacement();
}

engine::Node* EngineUtils::FindParent(engine::Node* current, const engine::Node* targetParent) {
  // The walk starts at `current` itself, so passing the same node twice returns that node. A null
  // target runs off the top and gives nullptr.
  for (engine::Node* node = current; node != nullptr; node = node->Parent()) {
    if (node == targetParent)
      return node;
  }
  return nullptr;
}

engine::Node* EngineUtils::SearchHierarchy(engine::Node* current, std::string_view name,
                                           bool /*ignoreCase*/) {
  return FuncExtend::GetChildByName(current, name);
}

engine::Node* EngineUtils::GetChildByName(engine::Node* parentTran, std::string_view childName,
                                          int depth) {
  if (parentTran == nullptr || depth <= 0)
    return nullptr;
  // All direct children are tested before any is entered. With children A (holding "HpBar") and
  // "HpText", a search for "Hp" returns "HpText". An empty name matches the first child.
  for (size_t i = 0; i < parentTran->ChildCount(); ++i) {
    if (parentTran->Child(i)->Name().find(childName) != std::string::npos)
      return parentTran->Child(i);
  }
  // Each level uses up one of `depth`, so 1 looks at direct children only. Subtrees are finished
  // in order: a deep match under the first child wins over a shallower one under the second.
  for (size_t i = 0; i < parentTran->ChildCount(); ++i) {
    if (engine::Node* found = GetChildByName(parentTran->Child(i), childName, depth - 1))
      return found;
  }
  return nullptr;
}

engine::Node* EngineUtils::FindChildContainsString(engine::Node* parent, std::string_view contains,
                                                   bool containsInactive) {
  if (parent == nullptr)
    return nullptr;
  for (size_t i = 0; i < parent->ChildCount(); ++i) {
    engine::Node* child = parent->Child(i);
    // A matching name on an inactive node does not end the search; its descendants and later
    // siblings are still tried.
    if (child->Name().find(contains) != std::string::npos &&
        (containsInactive || child->ActiveInHierarchy()))
      return child;
    if (engine::Node* found = FindChildContainsString(child, contains, containsInactive))
      return found;
  }
  return nullptr;
}

void EngineUtils::SetActiveSelf(engine::Node* go, bool state) {
  // Compares the node's own flag, not its state in the hierarchy, so SetActive is called only for
  // a real change.
  if (go != nullptr && go->ActiveSelf() != state)
    go->SetActive(state);
}

void EngineUtils::SetActiveInHierarchy(engine::Node* go, bool state) {
  if (go == nullptr)
    return;
  if (state) {
    std::vector<engine::Node*> ancestors;
    for (engine::Node* node = go->Parent(); node != nullptr; node = node->Parent())
      ancestors.push_back(node);
    // Top first, so each activation sees its parent already active.
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it)
      SetActiveSelf(*it, true);
  }
  // Deactivating changes this node alone; its ancestors keep their flags.
  SetActiveSelf(go, state);
}

bool EngineUtils::GetActive(const engine::Node* go) {
  return go != nullptr && go->ActiveInHierarchy();
}

void EngineUtils::SetLayer(engine::Node* trans, int layer, bool recursive, int depth) {
  // The starting node uses up one level too: a depth of 1 changes it and none of its children.
  if (trans == nullptr || depth <= 0 || trans->Layer() == layer)
    return;
  trans->SetLayer(layer);
  if (!recursive)
    return;
  for (size_t i = 0; i < trans->ChildCount(); ++i)
    SetLayer(trans->Child(i), layer, recursive, depth - 1);
}

int EngineUtils::ParseInt(std::string_view str) {
  return StringUtil::ToInt(str);
}

std::optional<glm::vec4> EngineUtils::ParseColor(const std::vector<int>* param) {
  if (param == nullptr || param->size() < 3)
    return std::nullopt;
  const std::vector<int>& p = *param;
  // Dividing the whole vector by 255 also turns the alpha entry into 1. Entries are not clamped,
  // so 510 gives 2.
  return glm::vec4(p[COLOR_INDEX_R], p[COLOR_INDEX_G], p[COLOR_INDEX_B], 255.0f) / 255.0f;
}

std::optional<glm::vec4> EngineUtils::ParseColorWithAlpha(const std::vector<int>* param) {
  if (param == nullptr || param->size() < 4)
    return std::nullopt;
  const std::vector<int>& p = *param;
  return glm::vec4(p[COLOR_INDEX_R], p[COLOR_INDEX_G], p[COLOR_INDEX_B], p[COLOR_INDEX_A]) / 255.0f;
}

glm::vec4 EngineUtils::ParseColor(std::string_view color) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  // The condition only keeps empty text out; the break after the last part ends the loop. A
  // trailing bar yields an empty last part, so "1|2|" has three parts and its blue is 0.
  while (!color.empty()) {
    const size_t bar = color.find('|', start);
    parts.push_back(color.substr(start, bar == std::string_view::npos ? bar : bar - start));
    if (bar == std::string_view::npos)
      break;
    start = bar + 1;
  }
  // Parts beyond the third are ignored.
  if (parts.size() < 3)
    return glm::vec4(1.0f);
  return glm::vec4(ParseInt(parts[COLOR_INDEX_R]), ParseInt(parts[COLOR_INDEX_G]),
                   ParseInt(parts[COLOR_INDEX_B]), 255.0f) /
         255.0f;
}
