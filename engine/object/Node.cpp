/*
 * Keeps a tree of named nodes that own their children and components, and works out activity and
 * placement down that tree. AddChild and SetParent link the node and set its world, raise the
 * versions, and call RefreshActive last, because it refreshes components whose code should see the
 * finished tree. Placement is lazy: setters mark the subtree dirty, and Size and WorldMatrix
 * recompute on the next read, asking the parent first. An interface node's position is derived
 * from its anchors, its pivot and the parent's size; other nodes store it.
 */
#include "engine/object/Node.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/log/Log.h"
#include "engine/object/Euler.h"
#include "engine/object/World.h"

namespace engine {
namespace {

// Keeps the list's order. A handle to an item destroyed during the walk reads as none, where a raw
// pointer would dangle.
template <class T>
std::vector<Handle<T>> HandlesOf(const std::vector<std::unique_ptr<T>>& list) {
  std::vector<Handle<T>> handles;
  handles.reserve(list.size());
  for (const auto& item : list)
    handles.emplace_back(item.get());
  return handles;
}

}  // namespace

std::unique_ptr<Node> Node::Create(std::string name) {
  return std::unique_ptr<Node>(new Node(std::move(name)));
}

Node::Node(std::string name) : name_(std::move(name)) {}

Node::~Node() {
  // Children go before this node's components; the members' own order of destruction would be the
  // reverse.
  children_.clear();
  components_.clear();
}

// Walks down one name at a time; among siblings of the same name the first wins. Empty parts are
// skipped, so "Bg//Btn" finds the same node as "Bg/Btn", and an empty path gives this node.
Node* Node::Find(std::string_view path) const {
  const Node* node = this;
  while (!path.empty() && node != nullptr) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty())
      continue;
    const Node* next = nullptr;
    for (const auto& child : node->children_) {
      if (child->name_ == part) {
        next = child.get();
        break;
      }
    }
    node = next;
  }
  return const_cast<Node*>(node);
}

Node* Node::AddChild(std::unique_ptr<Node> child) {
  Node* raw = child.get();
  raw->parent_ = this;
  raw->SetWorldRecursive(world_);
  children_.push_back(std::move(child));
  raw->MarkPlacementDirty();
  raw->MarkGroupsChanged();
  raw->RefreshActive();
  return raw;
}

Node* Node::CreateChild(std::string name) {
  return AddChild(Create(std::move(name)));
}

// Returns null for a detached node without a parent, since no list here owns it.
// activeInHierarchy_ keeps its old value, so the caller's RefreshActive can tell whether activity
// changed.
std::unique_ptr<Node> Node::TakeOut() {
  std::unique_ptr<Node> self;
  std::vector<std::unique_ptr<Node>>* siblings = nullptr;
  if (parent_ != nullptr) {
    siblings = &parent_->children_;
  } else if (world_ != nullptr) {
    siblings = &world_->roots_;
  }
  if (siblings != nullptr) {
    auto it = std::find_if(siblings->begin(), siblings->end(),
                           [this](const auto& n) { return n.get() == this; });
    self = std::move(*it);
    siblings->erase(it);
  }
  parent_ = nullptr;
  SetWorldRecursive(nullptr);
  return self;
}

void Node::SetParent(Node* parent) {
  if (parent == parent_ && (parent != nullptr || world_ != nullptr))
    return;
  // Worked out before TakeOut clears world_. A child of a detached parent that is made a root has
  // no world of its own and goes to the current one.
  World* world =
      parent != nullptr ? parent->world_ : (world_ != nullptr ? world_ : World::Current());
  std::unique_ptr<Node> self = TakeOut();
  if (!self)
    return;  // a detached node is owned by its creator; give it with AddChild or AddRoot
  if (parent != nullptr) {
    parent_ = parent;
    SetWorldRecursive(world);
    parent->children_.push_back(std::move(self));
  } else if (world != nullptr) {
    SetWorldRecursive(world);
    world->roots_.push_back(std::move(self));
  }
  MarkPlacementDirty();
  MarkGroupsChanged();
  // A move between two active places leaves the flag as it was, so no component is refreshed.
  RefreshActive();
}

std::unique_ptr<Node> Node::Detach() {
  std::unique_ptr<Node> self = TakeOut();
  MarkPlacementDirty();
  MarkGroupsChanged();
  // Without a world the node cannot be active, so an active one turns inactive here.
  RefreshActive();
  return self;
}

int Node::SiblingIndex() const {
  const std::vector<std::unique_ptr<Node>>* siblings =
      parent_ != nullptr ? &parent_->children_ : (world_ != nullptr ? &world_->roots_ : nullptr);
  if (siblings == nullptr)
    return 0;
  for (size_t i = 0; i < siblings->size(); ++i) {
    if ((*siblings)[i].get() == this)
      return static_cast<int>(i);
  }
  return 0;
}

void Node::SetSiblingIndex(int index) {
  std::vector<std::unique_ptr<Node>>* siblings =
      parent_ != nullptr ? &parent_->children_ : (world_ != nullptr ? &world_->roots_ : nullptr);
  if (siblings == nullptr)
    return;
  const int last = static_cast<int>(siblings->size()) - 1;
  // An index below 0 or past the end means the last place.
  const int to = index < 0 || index > last ? last : index;
  const int from = SiblingIndex();
  if (from == to)
    return;
  auto begin = siblings->begin();
  // Shifts the nodes in between by one and keeps their order: in A B C D, moving 0 to 2 gives B C
  // A D, and moving 3 to 1 gives A D B C.
  if (from < to) {
    std::rotate(begin + from, begin + from + 1, begin + to + 1);
  } else {
    std::rotate(begin + to, begin + from, begin + from + 1);
  }
}

void Node::SetWorldRecursive(World* world) {
  world_ = world;
  for (auto& child : children_)
    child->SetWorldRecursive(world);
}

void Node::SetActive(bool active) {
  if (activeSelf_ == active)
    return;
  activeSelf_ = active;
  RefreshActive();
}

void Node::RefreshActive() {
  const bool now = world_ != nullptr && !destroying_ && activeSelf_ &&
                   (parent_ == nullptr || parent_->activeInHierarchy_);
  // No change here means none below, so the walk stops.
  if (now == activeInHierarchy_)
    return;
  activeInHierarchy_ = now;
  // Callbacks may add or destroy components and children: walk handles taken beforehand.
  for (const Handle<Component>& component : HandlesOf(components_)) {
    if (Component* c = component.Get())
      c->Refresh();
  }
  for (const Handle<Node>& child : HandlesOf(children_)) {
    // A callback may have moved the child to another parent; the move refreshed it there.
    if (Node* n = child.Get(); n != nullptr && n->parent_ == this)
      n->RefreshActive();
  }
}

Component* Node::AttachComponent(std::unique_ptr<Component> component, std::string kindName) {
  Component* raw = component.get();
  raw->node_ = this;
  if (!kindName.empty())
    raw->kindName_ = std::move(kindName);
  components_.push_back(std::move(component));
  // Last, so the component already has its node and its place in the list.
  raw->Refresh();
  return raw;
}

Component* Node::GetComponent(std::string_view kindName) const {
  for (const auto& c : components_) {
    if (!c->destroying_ && c->KindName() == kindName)
      return c.get();
  }
  return nullptr;
}

int Node::SendMessage(std::string_view message, const std::any& argument,
                      SendMessageOptions options) {
  std::vector<Handle<Component>> receivers;
  receivers.reserve(components_.size());
  for (const auto& c : components_)
    receivers.emplace_back(c.get());
  int answered = 0;
  for (const Handle<Component>& handle : receivers) {
    Component* component = handle.Get();
    if (component != nullptr && !component->destroying_ && component->OnMessage(message, argument))
      ++answered;
  }
  if (answered == 0 && options == SendMessageOptions::RequireReceiver)
    Log::Error("SendMessage " + std::string(message) + " has no receiver on node " + name_);
  return answered;
}

// A parent that is no rectangle counts as size zero, so anchors have no effect under it.
glm::vec2 Node::ParentSize() const {
  if (parent_ == nullptr)
    return kDesignCanvasSize;
  return parent_->isRect_ ? parent_->Size() : glm::vec2(0.0f);
}

// The parent's lower-left corner seen from its pivot, the origin of its local space: a 200 x 100
// parent with pivot (0.5, 0.5) gives (-100, -50).
glm::vec2 Node::ParentPivotOffset() const {
  if (parent_ == nullptr || !parent_->isRect_)
    return glm::vec2(0.0f);
  return -parent_->rect_.pivot * parent_->Size();
}

glm::vec2 Node::Size() const {
  if (!isRect_)
    return glm::vec2(0.0f);
  if (sizeDirty_) {
    // The anchors' span is a share of the parent, and sizeDelta is added: a root with anchors (0,
    // 0) to (1, 1) and sizeDelta (-20, 0) is 700 x 1280.
    size_ = rect_.sizeDelta + (rect_.anchorMax - rect_.anchorMin) * ParentSize();
    sizeDirty_ = false;
  }
  return size_;
}

glm::vec3 Node::LocalPosition() const {
  if (!isRect_)
    return position_;
  // The pivot picks the point between the anchors: with anchors 0 to 1 and pivot 0.5 it is 0.5, so
  // such a root sits at (360, 640) plus anchoredPosition.
  const glm::vec2 anchor = glm::mix(rect_.anchorMin, rect_.anchorMax, rect_.pivot);
  const glm::vec2 xy = ParentPivotOffset() + anchor * ParentSize() + rect_.anchoredPosition;
  return {xy, position_.z};
}

// The inverse of LocalPosition: for a root with both anchors at 0.5, x 400 is stored as
// anchoredPosition.x 40.
void Node::SetLocalPosition(glm::vec3 position) {
  if (isRect_) {
    const glm::vec2 anchor = glm::mix(rect_.anchorMin, rect_.anchorMax, rect_.pivot);
    rect_.anchoredPosition = glm::vec2(position) - ParentPivotOffset() - anchor * ParentSize();
    position_.z = position.z;
  } else {
    position_ = position;
  }
  MarkPlacementDirty();
}

void Node::SetLocalRotation(glm::quat rotation) {
  rotation_ = rotation;
  MarkPlacementDirty();
}

// Only the quaternion is kept, so angles may read back differently: 200 degrees about z reads as
// -160.
glm::vec3 Node::LocalEulerAngles() const {
  return EulerFromRotation(rotation_);
}

void Node::SetLocalEulerAngles(glm::vec3 degrees) {
  SetLocalRotation(RotationFromEuler(degrees));
}

void Node::SetLocalScale(glm::vec3 scale) {
  scale_ = scale;
  MarkPlacementDirty();
}

void Node::ResetLocalPlacement() {
  scale_ = glm::vec3(1.0f);
  rotation_ = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  if (isRect_) {
    rect_.anchoredPosition = glm::vec2(0.0f);
  } else {
    position_ = glm::vec3(0.0f);
  }
  MarkPlacementDirty();
}

glm::vec3 Node::WorldPosition() const {
  return glm::vec3(WorldMatrix()[3]);
}

void Node::SetWorldPosition(glm::vec3 position) {
  const glm::mat4 parentWorld = parent_ != nullptr ? parent_->WorldMatrix() : glm::mat4(1.0f);
  SetLocalPosition(glm::vec3(glm::inverse(parentWorld) * glm::vec4(position, 1.0f)));
}

// The reference is to the cache, which a read after a later placement change overwrites; copy it
// to keep a value.
const glm::mat4& Node::WorldMatrix() const {
  if (worldDirty_)
    UpdateWorldCache();
  return worldMatrix_;
}

void Node::UpdateWorldCache() const {
  const glm::mat4 parentWorld = parent_ != nullptr ? parent_->WorldMatrix() : glm::mat4(1.0f);
  // A point is scaled, then rotated, then moved, then taken through the parent.
  glm::mat4 local = glm::translate(glm::mat4(1.0f), LocalPosition());
  local *= glm::mat4_cast(rotation_);
  local = glm::scale(local, scale_);
  worldMatrix_ = parentWorld * local;
  worldDirty_ = false;
}

// Does not stop at nodes already dirty: the version must rise on each change, or a reader
// comparing versions would miss one. Sizes go stale too, as stretched children depend on the
// parent's size.
void Node::MarkPlacementDirty() {
  worldDirty_ = true;
  sizeDirty_ = true;
  ++placementVersion_;
  for (auto& child : children_)
    child->MarkPlacementDirty();
}

void Node::MarkGroupsChanged() {
  ++groupVersion_;
  for (auto& child : children_)
    child->MarkGroupsChanged();
}

uint64_t Node::PlacementVersion() const {
  return placementVersion_;
}

void Node::SetRect(const RectLayout& layout) {
  isRect_ = true;
  rect_ = layout;
  MarkPlacementDirty();
}

void Node::SetAnchoredPosition(glm::vec2 position) {
  rect_.anchoredPosition = position;
  MarkPlacementDirty();
}

void Node::SetSizeDelta(glm::vec2 size) {
  rect_.sizeDelta = size;
  MarkPlacementDirty();
}

// The pivot is the origin: a 100 x 40 node with pivot (0.5, 0) gives x -50, y 0.
Rect Node::LocalRect() const {
  const glm::vec2 size = Size();
  const glm::vec2 min = isRect_ ? -rect_.pivot * size : glm::vec2(0.0f);
  return {min.x, min.y, size.x, size.y};
}

Rect Node::WorldRect() const {
  const Rect local = LocalRect();
  const glm::mat4& m = WorldMatrix();
  // Both start out of reach, so the first corner sets them. Taking four corners covers rotation
  // and flips: a 100 x 40 node turned by 90 degrees gives a 40 x 100 box.
  glm::vec2 lo(1e30f), hi(-1e30f);
  for (const glm::vec2 corner :
       {glm::vec2(local.x, local.y), glm::vec2(local.x + local.w, local.y),
        glm::vec2(local.x, local.y + local.h), glm::vec2(local.x + local.w, local.y + local.h)}) {
    const glm::vec2 p(m * glm::vec4(corner, 0.0f, 1.0f));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace engine
