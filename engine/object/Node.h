#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/object/Component.h"
#include "engine/object/Object.h"

namespace engine {

class World;

enum class SendMessageOptions { DontRequireReceiver, RequireReceiver };

// The fixed size of the design canvas every interface is laid out in.
inline constexpr glm::vec2 kDesignCanvasSize{720.0f, 1280.0f};

// The rectangle of an interface node, as anchors into its parent's rectangle. Units are those of
// the design canvas (720 x 1280); y grows upwards inside the engine.
struct RectLayout {
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 sizeDelta{100.0f, 100.0f};
  glm::vec2 anchoredPosition{0.0f, 0.0f};
};

// An axis-aligned rectangle in design-canvas units: x, y of the lower-left corner (y up).
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  bool Contains(glm::vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  glm::vec2 Center() const { return {x + w / 2, y + h / 2}; }
};

// A scene node. A node owns its children and its components. A node made with Create is detached
// until it is given a parent or added to the world as a root; detached nodes get no callbacks, so
// a template can set every field before the components' OnCreate runs.
class Node : public Object {
 public:
  static std::unique_ptr<Node> Create(std::string name);
  ~Node() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  int Layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  // --- hierarchy
  Node* Parent() const { return parent_; }
  size_t ChildCount() const { return children_.size(); }
  Node* Child(size_t index) const { return children_[index].get(); }
  // The child at a slash-separated path of names ("Bg/Btn_Gold/Text_Gold"); nullptr if absent.
  Node* Find(std::string_view path) const;
  Node* AddChild(std::unique_ptr<Node> child);
  Node* CreateChild(std::string name);
  // Moves this node under `parent` (nullptr: a root of the world), keeping its local placement.
  void SetParent(Node* parent);
  // Takes this node out of its parent or the world; callbacks run as for a deactivation.
  std::unique_ptr<Node> Detach();
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(-1); }
  World* GetWorld() const { return world_; }
  bool IsAttached() const { return world_ != nullptr; }

  // --- activity
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // --- components
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    AttachComponent(std::move(component));
    return raw;
  }
  Component* AttachComponent(std::unique_ptr<Component> component, std::string kindName = {});
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->destroying_)
        return t;
    }
    return nullptr;
  }
  Component* GetComponent(std::string_view kindName) const;
  // The first T on this node or below it (depth first); inactive nodes only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_ && IsAttached())
      return nullptr;
    if (T* own = GetComponent<T>())
      return own;
    for (const auto& child : children_) {
      if (!includeInactive && !child->activeSelf_)
        continue;
      if (T* found = child->GetComponentInChildren<T>(includeInactive))
        return found;
    }
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeSelf_)
      return;
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->destroying_)
        out.push_back(t);
    }
    for (const auto& child : children_)
      child->GetComponentsInChildren(out, includeInactive);
  }
  size_t ComponentCount() const { return components_.size(); }
  // Calls OnMessage of every component of this node, in component order, enabled or not.
  // Components added meanwhile wait for the next message; components destroyed meanwhile are
  // skipped. Returns how many answered; with RequireReceiver, none answering is an error line.
  int SendMessage(std::string_view message, const std::any& argument = {},
                  SendMessageOptions options = SendMessageOptions::DontRequireReceiver);
  Component* ComponentAt(size_t index) const { return components_[index].get(); }

  // --- placement (local to the parent; a root's parent space is the design canvas)
  glm::vec3 LocalPosition() const;
  void SetLocalPosition(glm::vec3 position);
  glm::quat LocalRotation() const { return rotation_; }
  void SetLocalRotation(glm::quat rotation);
  // Degrees, as EulerFromRotation reads them.
  glm::vec3 LocalEulerAngles() const;
  void SetLocalEulerAngles(glm::vec3 degrees);
  glm::vec3 LocalScale() const { return scale_; }
  void SetLocalScale(glm::vec3 scale);
  // Scale 1, no rotation, and position zero: the anchored position of an interface node (its
  // local z kept), the local position of any other.
  void ResetLocalPlacement();
  glm::vec3 WorldPosition() const;
  void SetWorldPosition(glm::vec3 position);
  const glm::mat4& WorldMatrix() const;

  // --- interface rectangle
  bool IsRect() const { return isRect_; }
  // Makes this an interface node (keeps its current layout values).
  void SetRect(const RectLayout& layout);
  const RectLayout& GetRectLayout() const { return rect_; }
  glm::vec2 AnchoredPosition() const { return rect_.anchoredPosition; }
  void SetAnchoredPosition(glm::vec2 position);
  void SetSizeDelta(glm::vec2 size);
  // The rectangle's size in its own units (before scale).
  glm::vec2 Size() const;
  // The rectangle in local units, relative to the pivot.
  Rect LocalRect() const;
  // The bounding box of the node's rectangle in design-canvas units (y up).
  Rect WorldRect() const;

  // Raised by placement changes of this node or an ancestor; readers compare with their copy.
  uint64_t PlacementVersion() const;

  // Raised when a group fader on this node or an ancestor changes what it gates, or the node moves
  // to another parent; readers of the faders above compare with their copy.
  uint64_t GroupVersion() const { return groupVersion_; }
  // Raises the group version of this node and every node below it.
  void MarkGroupsChanged();

 private:
  explicit Node(std::string name);
  friend class World;

  void RefreshActive();
  void MarkPlacementDirty();
  void UpdateWorldCache() const;
  glm::vec2 ParentSize() const;
  glm::vec2 ParentPivotOffset() const;
  void SetWorldRecursive(World* world);
  // Takes the node out of its parent or the world without any callback.
  std::unique_ptr<Node> TakeOut();

  std::string name_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  Node* parent_ = nullptr;
  World* world_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;

  glm::vec3 position_{0.0f};  // xy unused for rect nodes: the rectangle places them
  glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale_{1.0f};
  bool isRect_ = false;
  RectLayout rect_;

  mutable bool worldDirty_ = true;
  mutable glm::mat4 worldMatrix_{1.0f};
  mutable uint64_t placementVersion_ = 1;
  // Size() asks every ancestor's size: kept until a placement change here or above.
  mutable bool sizeDirty_ = true;
  mutable glm::vec2 size_{0.0f};
  uint64_t groupVersion_ = 1;
  bool destroying_ = false;
};

}  // namespace engine
