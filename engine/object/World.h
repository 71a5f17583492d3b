#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/Node.h"

namespace engine {

// The live scene: root nodes, the components that receive host callbacks, and the queue of
// deferred destroys. Lists walked during callbacks follow one rule: a pass visits the entries
// that existed when it began; entries added during the pass wait for the next one, and entries
// destroyed during the pass are skipped.
class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world of the running app (of the current context).
  static World* Current();

  Node* AddRoot(std::unique_ptr<Node> node);
  Node* CreateRoot(std::string name);
  size_t RootCount() const { return roots_.size(); }
  Node* Root(size_t index) const { return roots_[index].get(); }
  // A node by path from the roots: "GameInit/panelParent".
  Node* Find(std::string_view path) const;

  // Keeps a root (and so its subtree) alive when the scene is cleared.
  void KeepAcrossScenes(Node& node);
  bool IsKeptAcrossScenes(const Node& node) const;
  // Destroys every root not kept across scenes, at once; a root whose code is running (the scene
  // change comes from it) is deactivated at once and destroyed at the end of the frame.
  void ClearScene();

  // Deferred: the object is destroyed at the end of the frame (it still reads as live until then).
  static void Destroy(Node* node);
  static void Destroy(Component* component);
  // At once. A node or component whose code is running (it, or a component below the node, is
  // inside a callback) is not destroyed at once: an error line, and Destroy instead.
  static void DestroyImmediate(Node* node);
  static void DestroyImmediate(Component* component);
  // Whether a call into the component, or into a component of the node or below it, is running.
  static bool IsRunning(const Component& component);
  static bool IsRunning(const Node& node);

  // Passes of a frame, in the order the loop calls them.
  void RunStart();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  void FlushDestroys();
  void BroadcastPause(bool paused);
  void BroadcastQuit();

  // Whether a live component waits for its Start (the next frame must run it).
  bool HasUnstartedComponents() const;

 private:
  friend class Node;
  friend class Component;

  // Which registered components a pass visits.
  enum class Visit { kAll, kLive, kLiveUnstarted, kLiveStarted };
  // A registered component, with copies of its flags kept here so a pass skips the others
  // without reaching into each component.
  struct Entry {
    Handle<Component> component;
    bool live = false;
    bool started = false;
    uint8_t emptyCallbacks = 0;
  };

  // Visits the components `visit` names, but those whose callback `empty` is known to be empty.
  template <class Call>
  void ForEachComponent(Visit visit, uint8_t empty, Call call);
  void Register(Component* component);
  // Brings the entry of a component registered here in line with its flags.
  void Track(const Component& component);
  // Drops the entries of destroyed components and renumbers the rest.
  void CompactComponents();
  void DestroyNodeNow(Node* node);
  void DestroyComponentNow(Component* component);
  std::vector<std::unique_ptr<Node>>& SiblingsOf(Node& node);

  std::vector<std::unique_ptr<Node>> roots_;
  std::vector<Handle<Node>> kept_;
  std::vector<Entry> components_;
  // Registered components destroyed since the last compaction, and the count it left.
  size_t destroyedComponents_ = 0;
  size_t compactedCount_ = 0;
  std::vector<Handle<Node>> pendingNodes_;
  std::vector<Handle<Component>> pendingComponents_;
};

}  // namespace engine
