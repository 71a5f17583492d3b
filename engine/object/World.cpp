/*
 * Runs the lifetime of a node tree. The tree is owned through roots_, while components_, kept_ and
 * the two pending queues hold handles that are tested before use, because callbacks can destroy
 * what they point at. Frame passes go through ForEachComponent, and the destroy paths ask
 * IsRunning before freeing an object that may still be inside a callback. Destroy only queues,
 * DestroyImmediate and ClearScene act now or fall back to the queue, and FlushDestroys works the
 * queue off. RunStart has to come before the update passes, which skip components that have not
 * started.
 */
#include "engine/object/World.h"

#include <algorithm>

#include "engine/app/Context.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

// Depth first, parent before children: A with children B and C, and D under B, gives A, B, D, C.
// DestroyNodeNow relies on the subtree's top node being first.
void CollectSubtree(Node& node, std::vector<Handle<Node>>& nodes) {
  nodes.emplace_back(&node);
  for (size_t i = 0; i < node.ChildCount(); ++i)
    CollectSubtree(*node.Child(i), nodes);
}

}  // namespace

bool World::IsRunning(const Component& component) {
  return component.runningCalls_ > 0;
}

// Looks downwards only: running code in an ancestor does not count, so a parent's callback may
// destroy a child at once.
bool World::IsRunning(const Node& node) {
  for (const auto& c : node.components_) {
    if (IsRunning(*c))
      return true;
  }
  for (const auto& child : node.children_) {
    if (IsRunning(*child))
      return true;
  }
  return false;
}

World::World() = default;

World::~World() {
  // roots_ is read again each turn, so a root added by an OnDestroy callback is torn down too.
  while (!roots_.empty())
    DestroyNodeNow(roots_.back().get());
}

World* World::Current() {
  const Context* context = Context::Current();
  return context != nullptr ? context->Find<World>() : nullptr;
}

// Takes ownership; the node must not be null. The raw pointer stays good because moving the
// unique_ptr does not move the node. RefreshActive comes last, once the node has its world and its
// place in roots_.
Node* World::AddRoot(std::unique_ptr<Node> node) {
  Node* raw = node.get();
  raw->parent_ = nullptr;
  raw->SetWorldRecursive(this);
  roots_.push_back(std::move(node));
  raw->MarkPlacementDirty();
  raw->RefreshActive();
  return raw;
}

Node* World::CreateRoot(std::string name) {
  return AddRoot(Node::Create(std::move(name)));
}

Node* World::Find(std::string_view path) const {
  const size_t slash = path.find('/');
  // For "GameInit/panelParent" the slash is at 8, so first is "GameInit" and the rest starts at 9.
  // Without a slash, npos as the length takes the whole path.
  const std::string_view first = path.substr(0, slash);
  for (const auto& root : roots_) {
    if (root->Name() != first)
      continue;
    // The first root with a matching name decides the result; a later root of the same name is not
    // tried.
    return slash == std::string_view::npos ? root.get() : root->Find(path.substr(slash + 1));
  }
  return nullptr;
}

void World::KeepAcrossScenes(Node& node) {
  Node* root = &node;
  while (root->Parent() != nullptr)
    root = root->Parent();
  // Only the topmost node is recorded, and once, since ClearScene decides root by root.
  // IsKeptAcrossScenes is therefore false for a child of a kept root.
  if (!IsKeptAcrossScenes(*root))
    kept_.emplace_back(root);
}

bool World::IsKeptAcrossScenes(const Node& node) const {
  return std::any_of(kept_.begin(), kept_.end(),
                     [&](const Handle<Node>& h) { return h.Get() == &node; });
}

void World::ClearScene() {
  // Collected before anything is destroyed, because destroying a root changes roots_, and
  // callbacks may add or remove others.
  std::vector<Handle<Node>> doomed;
  for (const auto& root : roots_) {
    if (!IsKeptAcrossScenes(*root))
      doomed.emplace_back(root.get());
  }
  for (const Handle<Node>& node : doomed) {
    Node* n = node.Get();
    // An earlier root's callbacks may already have destroyed this one.
    if (n == nullptr)
      continue;
    // A scene change asked for by the scene's own code: that root goes at the end of the frame.
    if (IsRunning(*n)) {
      n->SetActive(false);
      Destroy(n);
    } else {
      DestroyNodeNow(n);
    }
  }
}

void World::Destroy(Node* node) {
  if (node == nullptr || node->destroying_)
    return;
  if (node->world_ == nullptr)
    return;
  // A node can be queued twice, as destroying_ is set only when destruction begins; the flush
  // tests each handle before using it.
  node->world_->pendingNodes_.emplace_back(node);
}

void World::Destroy(Component* component) {
  if (component == nullptr || component->destroying_)
    return;
  World* world = component->node_->world_;
  if (world == nullptr)
    return;
  world->pendingComponents_.emplace_back(component);
}

void World::DestroyImmediate(Node* node) {
  if (node == nullptr)
    return;
  if (node->world_ != nullptr && IsRunning(*node)) {
    Log::Error("World: \"" + node->Name() +
               "\" cannot be destroyed at once while its own code runs; it goes at the end of "
               "the frame");
    Destroy(node);
    return;
  }
  if (node->world_ != nullptr) {
    node->world_->DestroyNodeNow(node);
  } else if (node->parent_ != nullptr) {
    // Outside a world no OnDisable or OnDestroy is called here: the node is detached from its
    // parent and freed.
    node->TakeOut().reset();
  }
}

void World::DestroyImmediate(Component* component) {
  if (component == nullptr)
    return;
  if (component->node_->world_ != nullptr && IsRunning(*component)) {
    Log::Error("World: a " + std::string(component->KindName()) + " of \"" +
               component->node_->Name() +
               "\" cannot be destroyed at once while its own code runs; it goes at the end of "
               "the frame");
    Destroy(component);
    return;
  }
  if (World* world = component->node_->world_) {
    world->DestroyComponentNow(component);
  } else {
    Node* node = component->node_;
    // The node's list owns the component, so erasing the entry deletes it.
    std::erase_if(node->components_, [&](const auto& c) { return c.get() == component; });
  }
}

void World::DestroyNodeNow(Node* node) {
  if (node->destroying_)
    return;
  // Handles rather than pointers: a callback below may destroy part of the subtree before its turn
  // comes.
  std::vector<Handle<Node>> nodes;
  CollectSubtree(*node, nodes);
  std::vector<Handle<Component>> components;
  for (const Handle<Node>& n : nodes) {
    for (const auto& c : n->components_)
      components.emplace_back(c.get());
  }
  // OnDisable over the subtree, then OnDestroy for every component that saw OnCreate.
  for (const Handle<Component>& h : components) {
    if (Component* c = h.Get(); c != nullptr && c->live_) {
      CallScope running(*c);
      // Cleared before the call, so passes over live components already skip it while OnDisable
      // runs.
      c->live_ = false;
      c->OnDisable();
    }
  }
  for (const Handle<Node>& h : nodes) {
    if (Node* n = h.Get()) {
      // Set between the two rounds of callbacks: from OnDestroy on, new Destroy requests for this
      // subtree are ignored and passes skip its components.
      n->destroying_ = true;
      n->activeInHierarchy_ = false;
      for (const auto& c : n->components_)
        c->destroying_ = true;
    }
  }
  for (const Handle<Component>& h : components) {
    if (Component* c = h.Get(); c != nullptr && c->created_) {
      CallScope running(*c);
      c->OnDestroy();
    }
  }
  if (Node* root = nodes.front().Get())
    root->TakeOut().reset();
}

void World::DestroyComponentNow(Component* component) {
  if (component->destroying_)
    return;
  {
    // The block ends this scope before the erase below, so the scope does not outlive the
    // component it refers to.
    CallScope running(*component);
    if (component->live_) {
      component->live_ = false;
      component->OnDisable();
    }
    component->destroying_ = true;
    if (component->created_)
      component->OnDestroy();
  }
  Node* node = component->node_;
  std::erase_if(node->components_, [&](const auto& c) { return c.get() == component; });
}

template <class Call>
void World::ForEachComponent(bool onlyLive, Call call) {
  // The count is fixed up front and entries are reached by index, since a callback may add
  // components and make the vector reallocate. With 5 entries at the start and 2 added, the pass
  // ends after index 4.
  const size_t count = components_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = components_[i].Get();
    if (c == nullptr || c->destroying_)
      continue;
    if (onlyLive && !c->live_)
      continue;
    CallScope running(*c);
    call(c);
  }
}

bool World::HasUnstartedComponents() const {
  return std::any_of(components_.begin(), components_.end(), [](const Handle<Component>& h) {
    const Component* c = h.Get();
    return c != nullptr && c->live_ && !c->started_ && !c->destroying_;
  });
}

void World::RunStart() {
  ForEachComponent(true, [](Component* c) {
    if (c->started_)
      return;
    // Set before the call, so a RunStart nested inside Start does not start the component again.
    c->started_ = true;
    c->Start();
  });
}

void World::RunFixedUpdate() {
  ForEachComponent(true, [](Component* c) {
    // A component that became live after RunStart gets no updates until a later RunStart has
    // started it.
    if (c->started_)
      c->FixedUpdate();
  });
}

void World::RunUpdate() {
  ForEachComponent(true, [](Component* c) {
    if (c->started_)
      c->Update();
  });
}

void World::RunLateUpdate() {
  ForEachComponent(true, [](Component* c) {
    if (c->started_)
      c->LateUpdate();
  });
}

void World::FlushDestroys() {
  // Destroys requested by OnDestroy callbacks below run in this same flush; an object whose code
  // is running (a flush called from a callback) waits for the next one.
  std::vector<Handle<Component>> laterComponents;
  std::vector<Handle<Node>> laterNodes;
  while (!pendingComponents_.empty() || !pendingNodes_.empty()) {
    // The queues are moved out first, so callbacks can add requests without disturbing the lists
    // being walked; the outer loop then picks those up.
    std::vector<Handle<Component>> components = std::move(pendingComponents_);
    std::vector<Handle<Node>> nodes = std::move(pendingNodes_);
    pendingComponents_.clear();
    pendingNodes_.clear();
    for (const Handle<Component>& c : components) {
      if (Component* component = c.Get(); component != nullptr && IsRunning(*component)) {
        // Set aside instead of queued again: while its callback is on the stack, the outer loop
        // would never run dry.
        laterComponents.push_back(c);
      } else if (component != nullptr) {
        DestroyComponentNow(component);
      }
    }
    for (const Handle<Node>& n : nodes) {
      if (Node* node = n.Get(); node != nullptr && IsRunning(*node)) {
        laterNodes.push_back(n);
      } else if (node != nullptr) {
        DestroyNodeNow(node);
      }
    }
  }
  pendingComponents_ = std::move(laterComponents);
  pendingNodes_ = std::move(laterNodes);
  // Emptied handles are dropped here, after the destroys, so the lists do not grow with dead
  // entries.
  std::erase_if(components_, [](const Handle<Component>& c) { return c.IsNone(); });
  std::erase_if(kept_, [](const Handle<Node>& n) { return n.IsNone(); });
}

void World::BroadcastPause(bool paused) {
  // Passing false also reaches components that are not live, as long as their node is active in
  // the hierarchy.
  ForEachComponent(false, [paused](Component* c) {
    if (c->node_->ActiveInHierarchy())
      c->OnApplicationPause(paused);
  });
}

void World::BroadcastQuit() {
  ForEachComponent(false, [](Component* c) {
    if (c->node_->ActiveInHierarchy())
      c->OnApplicationQuit();
  });
}

}  // namespace engine
