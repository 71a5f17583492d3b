/*
 * Owns the root nodes and a flat list of component entries, and drives the callbacks over them.
 * Register adds an entry and Track copies a component's flags into it, so ForEachComponent can
 * pass over components that need no call. Destroy only queues; FlushDestroys later works through
 * the queues with DestroyComponentNow and DestroyNodeNow, and compacts the list when it holds
 * enough stale entries. An object is not destroyed under its own running code: DestroyImmediate,
 * ClearScene and FlushDestroys ask IsRunning first and put it off.
 */
#include "engine/object/World.h"

#include <algorithm>

#include "engine/app/Context.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

// Parents come before their children, so the first entry is the node itself; DestroyNodeNow counts
// on that.
void CollectSubtree(Node& node, std::vector<Handle<Node>>& nodes) {
  nodes.emplace_back(&node);
  for (size_t i = 0; i < node.ChildCount(); ++i)
    CollectSubtree(*node.Child(i), nodes);
}

}  // namespace

bool World::IsRunning(const Component& component) {
  return component.runningCalls_ > 0;
}

// Looks through the whole subtree, because destroying a node frees that too.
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
  // DestroyNodeNow takes the root out of roots_, which shortens the list. Freeing the list
  // directly would skip OnDisable and OnDestroy.
  while (!roots_.empty())
    DestroyNodeNow(roots_.back().get());
}

World* World::Current() {
  const Context* context = Context::Current();
  return context != nullptr ? context->world.Get() : nullptr;
}

Node* World::AddRoot(std::unique_ptr<Node> node) {
  Node* raw = node.get();
  raw->parent_ = nullptr;
  // RefreshActive turns a tree active only when it has a world, so this comes first.
  raw->SetWorldRecursive(this);
  roots_.push_back(std::move(node));
  raw->MarkPlacementDirty();
  raw->MarkGroupsChanged();
  raw->RefreshActive();
  return raw;
}

Node* World::CreateRoot(std::string name) {
  return AddRoot(Node::Create(std::move(name)));
}

// Only the first root of that name is searched: with two roots named "UI", a path missing under
// the first gives nullptr. "UI/" gives the root itself, as Node::Find answers an empty path with
// its own node.
Node* World::Find(std::string_view path) const {
  const size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (const auto& root : roots_) {
    if (root->Name() != first)
      continue;
    return slash == std::string_view::npos ? root.get() : root->Find(path.substr(slash + 1));
  }
  return nullptr;
}

// Keeping is per root, so a node deep in a tree keeps the whole tree.
void World::KeepAcrossScenes(Node& node) {
  Node* root = &node;
  while (root->Parent() != nullptr)
    root = root->Parent();
  if (!IsKeptAcrossScenes(*root))
    kept_.emplace_back(root);
}

bool World::IsKeptAcrossScenes(const Node& node) const {
  return std::any_of(kept_.begin(), kept_.end(),
                     [&](const Handle<Node>& h) { return h.Get() == &node; });
}

void World::ClearScene() {
  // Handles, because destroying a root changes roots_ and its callbacks may destroy another one
  // listed here.
  std::vector<Handle<Node>> doomed;
  for (const auto& root : roots_) {
    if (!IsKeptAcrossScenes(*root))
      doomed.emplace_back(root.get());
  }
  for (const Handle<Node>& node : doomed) {
    Node* n = node.Get();
    if (n == nullptr)
      continue;
    // A scene change asked for by the scene's own code: that root goes at the end of the frame.
    if (IsRunning(*n)) {
      // Destroy only queues, so without this the old scene would stay active until the flush.
      n->SetActive(false);
      Destroy(n);
    } else {
      DestroyNodeNow(n);
    }
  }
}

// Goes to the queue of the node's own world, whichever is current. Two requests before a flush
// queue two handles; the second reads as none once the first is served. Detached nodes are
// ignored.
void World::Destroy(Node* node) {
  if (node == nullptr || node->destroying_)
    return;
  if (node->world_ == nullptr)
    return;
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

// An attached node goes with its callbacks. A child of a detached parent is just taken out and
// freed, and a detached node without a parent is left to its owner.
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
    std::erase_if(node->components_, [&](const auto& c) { return c.get() == component; });
  }
}

void World::DestroyNodeNow(Node* node) {
  if (node->destroying_)
    return;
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
      // Cleared before the call, so a destroy from inside OnDisable does not call it a second
      // time.
      c->live_ = false;
      Track(*c);
      c->OnDisable();
    }
  }
  for (const Handle<Node>& h : nodes) {
    if (Node* n = h.Get()) {
      // Marked before the first OnDestroy: from here GetComponent and SendMessage pass over these
      // components, and further destroy requests for them are ignored.
      n->destroying_ = true;
      n->activeInHierarchy_ = false;
      for (const auto& c : n->components_) {
        c->destroying_ = true;
        Track(*c);
        // The count tells FlushDestroys that the list has stale entries to compact.
        if (c->created_)
          ++destroyedComponents_;
      }
    }
  }
  for (const Handle<Component>& h : components) {
    if (Component* c = h.Get(); c != nullptr && c->created_) {
      CallScope running(*c);
      c->OnDestroy();
    }
  }
  // Frees the subtree with the node, since each node owns its children.
  if (Node* root = nodes.front().Get())
    root->TakeOut().reset();
}

void World::DestroyComponentNow(Component* component) {
  if (component->destroying_)
    return;
  {
    // The block closes this scope before the component is freed below.
    CallScope running(*component);
    if (component->live_) {
      component->live_ = false;
      Track(*component);
      component->OnDisable();
    }
    component->destroying_ = true;
    Track(*component);
    if (component->created_) {
      ++destroyedComponents_;
      component->OnDestroy();
    }
  }
  Node* node = component->node_;
  std::erase_if(node->components_, [&](const auto& c) { return c.get() == component; });
}

// worldIndex_ is the entry's place in the list. Track finds the entry by it, and CompactComponents
// renumbers it.
void World::Register(Component* component) {
  component->worldIndex_ = components_.size();
  components_.push_back(
      {component, component->live_, component->started_, component->emptyCallbacks_});
}

void World::Track(const Component& component) {
  const size_t index = component.worldIndex_;
  // A component registered by another world, or whose entry is gone, has nothing to track here.
  if (index >= components_.size() || components_[index].component.Id() != component.Id())
    return;
  components_[index].live = component.live_ && !component.destroying_;
  components_[index].started = component.started_;
  components_[index].emptyCallbacks = component.emptyCallbacks_;
}

template <class Call>
void World::ForEachComponent(Visit visit, uint8_t empty, Call call) {
  // Fixed at the start, so components registered during the pass wait for the next one.
  const size_t count = components_.size();
  for (size_t i = 0; i < count; ++i) {
    const Entry& entry = components_[i];
    if (visit != Visit::kAll && !entry.live)
      continue;
    // The bits in `empty` name the callback of this pass: an entry with only kEmptyUpdate set is
    // passed over by RunUpdate but still gets LateUpdate. A mask of 0 passes over nothing.
    if ((visit == Visit::kLiveUnstarted && entry.started) ||
        (visit == Visit::kLiveStarted && !entry.started) || (entry.emptyCallbacks & empty) != 0)
      continue;
    Component* c = entry.component.Get();
    if (c == nullptr || c->destroying_)
      continue;
    if (visit != Visit::kAll && !c->live_)
      continue;
    // A destroy asked for during the call is put off while the component's code runs, so c can
    // still be read afterwards.
    CallScope running(*c);
    call(c);
    // The call may have added entries (the reference is stale) or run an empty default.
    if ((c->emptyCallbacks_ & empty) != 0)
      Track(*c);
  }
}

// Makes the same tests as RunStart's pass. It can be true straight after RunStart, when a Start
// has added components.
bool World::HasUnstartedComponents() const {
  return std::any_of(components_.begin(), components_.end(), [](const Entry& entry) {
    if (!entry.live || entry.started)
      return false;
    const Component* c = entry.component.Get();
    return c != nullptr && c->live_ && !c->started_ && !c->destroying_;
  });
}

void World::RunStart() {
  ForEachComponent(Visit::kLiveUnstarted, 0, [this](Component* c) {
    if (c->started_)
      return;
    // Set before the call, so a RunStart from inside Start does not start the component again.
    c->started_ = true;
    Track(*c);
    c->Start();
  });
}

// A component whose Start has not run gets no FixedUpdate; it waits for a RunStart first.
void World::RunFixedUpdate() {
  ForEachComponent(Visit::kLiveStarted, Component::kEmptyFixedUpdate, [](Component* c) {
    if (c->started_)
      c->FixedUpdate();
  });
}

// Calls go in order of registration, which compacting keeps.
void World::RunUpdate() {
  ForEachComponent(Visit::kLiveStarted, Component::kEmptyUpdate, [](Component* c) {
    if (c->started_)
      c->Update();
  });
}

void World::RunLateUpdate() {
  ForEachComponent(Visit::kLiveStarted, Component::kEmptyLateUpdate, [](Component* c) {
    if (c->started_)
      c->LateUpdate();
  });
}

void World::CompactComponents() {
  std::erase_if(components_, [](const Entry& entry) { return entry.component.IsNone(); });
  // Erasing moved entries down, so each component needs its new place for Track to find it.
  for (size_t i = 0; i < components_.size(); ++i)
    components_[i].component->worldIndex_ = i;
  destroyedComponents_ = 0;
  compactedCount_ = components_.size();
}

void World::FlushDestroys() {
  // Destroys requested by OnDestroy callbacks below run in this same flush; an object whose code
  // is running (a flush called from a callback) waits for the next one.
  std::vector<Handle<Component>> laterComponents;
  std::vector<Handle<Node>> laterNodes;
  while (!pendingComponents_.empty() || !pendingNodes_.empty()) {
    std::vector<Handle<Component>> components = std::move(pendingComponents_);
    std::vector<Handle<Node>> nodes = std::move(pendingNodes_);
    // A moved-from vector has no promised content; clearing makes it empty for requests that
    // arrive during this round.
    pendingComponents_.clear();
    pendingNodes_.clear();
    for (const Handle<Component>& c : components) {
      if (Component* component = c.Get(); component != nullptr && IsRunning(*component)) {
        // Set aside, because back in the pending list it would keep this loop from ending.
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
  // The loop ended with both queues empty, so no request is overwritten.
  pendingComponents_ = std::move(laterComponents);
  pendingNodes_ = std::move(laterNodes);
  // Components freed with a node their owner took out of the world are not counted: the list
  // growing to twice its size compacts it too.
  if (destroyedComponents_ > 0 || components_.size() > 2 * compactedCount_ + 64)
    CompactComponents();
  std::erase_if(kept_, [](const Handle<Node>& n) { return n.IsNone(); });
}

// kAll leaves out the live test, so components that are not live hear this too if their node is
// active in the hierarchy.
void World::BroadcastPause(bool paused) {
  ForEachComponent(Visit::kAll, 0, [paused](Component* c) {
    if (c->node_->ActiveInHierarchy())
      c->OnApplicationPause(paused);
  });
}

// Reaches components by the same rule as BroadcastPause, whether or not they have started.
void World::BroadcastQuit() {
  ForEachComponent(Visit::kAll, 0, [](Component* c) {
    if (c->node_->ActiveInHierarchy())
      c->OnApplicationQuit();
  });
}

}  // namespace engine
