#pragma once

#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/object/Object.h"

namespace engine {

class Node;
class World;

// What the automation dump shows of a component, for the widgets that have these.
struct ComponentFacts {
  std::optional<std::string> text;
  std::optional<std::string> sprite;
  std::optional<float> fill;
  std::optional<bool> interactable;
  std::optional<float> alpha;
  std::optional<std::string> input;  // an input field's text
  std::optional<bool> on;            // a toggle's state
  std::optional<std::string> sound;  // the clip a sound player is playing
};

// A behaviour attached to a node. The host calls, in this order:
//   OnCreate  once, when the component is first part of an active hierarchy (fields are set);
//   OnEnable  each time it becomes active and enabled;
//   Start     once, at the beginning of the first frame in which it is active and enabled;
//   FixedUpdate / Update / LateUpdate  every frame while active and enabled;
//   OnDisable each time it stops being active and enabled (also before OnDestroy);
//   OnDestroy once, when it is destroyed, if OnCreate ran.
// OnApplicationPause and OnApplicationQuit reach every created component of the world.
class Component : public Object {
 public:
  ~Component() override;

  Node& GetNode() const { return *node_; }
  // The registered kind name ("Image", "GamePanel"); the type's own name when unregistered.
  std::string_view KindName() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;

  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // An override never calls these defaults: a default that runs marks the callback empty for the
  // component, and the world's passes skip it from then on.
  virtual void FixedUpdate();
  virtual void Update();
  virtual void LateUpdate();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

  virtual void Describe(ComponentFacts& /*facts*/) const {}

  // A message sent to the node by name (Node::SendMessage): a component that answers `message`
  // handles it and returns true; the others return false.
  virtual bool OnMessage(std::string_view /*message*/, const std::any& /*argument*/) {
    return false;
  }

 protected:
  Component() = default;

 private:
  friend class Node;
  friend class World;

  friend class CallScope;

  // Brings the host callbacks in line with whether the component should now be live.
  void Refresh();

  Node* node_ = nullptr;
  int runningCalls_ = 0;
  // Where the world that registered it keeps its entry.
  size_t worldIndex_ = 0;
  enum EmptyCallback : uint8_t { kEmptyFixedUpdate = 1, kEmptyUpdate = 2, kEmptyLateUpdate = 4 };
  uint8_t emptyCallbacks_ = 0;
  mutable std::string kindName_;
  bool enabled_ = true;
  bool created_ = false;
  bool live_ = false;  // OnEnable called without its OnDisable
  bool started_ = false;
  bool destroying_ = false;
};

// Marks a call into a component's code (a host callback, a pointer handler, a routine) for as
// long as it lives. While any call is marked, World defers destroying the component or a node
// above it, so the code never runs on freed memory.
class CallScope {
 public:
  explicit CallScope(Component& component) : component_(component) { ++component_.runningCalls_; }
  ~CallScope() { --component_.runningCalls_; }
  CallScope(const CallScope&) = delete;
  CallScope& operator=(const CallScope&) = delete;

 private:
  Component& component_;
};

}  // namespace engine
